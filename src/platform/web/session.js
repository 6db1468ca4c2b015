// The page's session as a script: what the page hands the program to go on from, and where the
// program's input goes as it is read. The page sets Module.quibSession before the program starts
// ({script: TEXT, catchUp: true} to go on from a kept session unseen, catchUp: false to play a
// shared one at its own pace; until: the program time it hands over no sooner than), and
// Module.quibRecord(line) receives each line of the session. Module.quibSkip() skips a shared
// game to its hand-over, and Module.quibHandedOver() is called there.
mergeInto(LibraryManager.library, {
  // The script to go on from, as a string the program frees, or 0; *catchUp says how.
  JsSessionScript__deps: ['$stringToNewUTF8', '$QuibPage'],
  JsSessionScript: function(catchUp) {
    // The program, suspended in a wait that may be long, is woken to take the skip.
    Module.quibSkip = function() {
      _WebSkip();
      QuibPage.WakeProgram();
    };
    var session = Module.quibSession;
    if (!session || typeof session.script !== 'string' || session.script === '') return 0;
    HEAP32[catchUp >> 2] = session.catchUp ? 1 : 0;
    return stringToNewUTF8(session.script);
  },

  // The program time (ms) the session is to hand over no sooner than: where the page was left, or
  // where a link was shared.
  JsSessionUntil: function() {
    var session = Module.quibSession;
    return session && typeof session.until === 'number' && isFinite(session.until) ? session.until : 0;
  },

  // A script played or caught up has handed over: the page says so, and the skip goes.
  JsHandedOver: function() {
    if (typeof Module.quibHandedOver === 'function') Module.quibHandedOver();
  },

  JsSessionLine: function(line) {
    if (typeof Module.quibRecord === 'function') Module.quibRecord(UTF8ToString(line));
  },

  // The script did not parse: the page says so in one sentence and starts afresh.
  JsSessionRefused: function(why) {
    if (typeof Module.quibSessionRefused === 'function') Module.quibSessionRefused(UTF8ToString(why));
  },
});
