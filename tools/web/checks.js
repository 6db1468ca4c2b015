// The checks of a test script: each one named and run, said "ok: NAME" or "FAILED: NAME" with why,
// and counted, so that a check that fails hides none of the others.
'use strict';

class Checks {
  // detail(error): what is said of a failure.
  constructor({detail = (error) => error.message} = {}) {
    this.passed = 0;
    this.failed = 0;
    this.detail = detail;
    this.Check = this.Check.bind(this);
  }

  async Check(name, body) {
    try {
      await body();
      ++this.passed;
      console.log(`ok: ${name}`);
    } catch (error) {
      ++this.failed;
      console.log(`FAILED: ${name}\n  ${this.detail(error)}`);
    }
  }

  Summary() { return `${this.passed} passed, ${this.failed} failed`; }
}

module.exports = {Checks};
