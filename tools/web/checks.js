// The checks of a test script: each one named and run, said "ok: NAME" or "FAILED: NAME" with why,
// and counted, so that a check that fails hides none of the others.
'use strict';

class Checks {
  // detail(error): what is said of a failure. again(error, name): whether a check that failed so
  // is made once more, having readied what the next attempt needs.
  constructor({detail = (error) => error.message, again = async () => false} = {}) {
    this.passed = 0;
    this.failed = 0;
    this.detail = detail;
    this.again = again;
    this.Check = this.Check.bind(this);
  }

  async Check(name, body) {
    for (let attempt = 1; ; ++attempt) {
      try {
        await body();
        ++this.passed;
        console.log(`ok: ${name}`);
        return;
      } catch (error) {
        if (attempt === 1 && await this.again(error, name)) continue;
        ++this.failed;
        console.log(`FAILED: ${name}\n  ${this.detail(error)}`);
        return;
      }
    }
  }

  Summary() { return `${this.passed} passed, ${this.failed} failed`; }
}

module.exports = {Checks};
