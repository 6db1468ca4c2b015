// The page's session as a script: what the page hands the program to go on from, and where the
// program's input goes as it is read. The page sets Module.quibSession before the program starts
// ({script: TEXT, catchUp: true} to go on from a kept session unseen, catchUp: false to play a
// shared one at its own pace), and Module.quibRecord(line) receives each line of the session.
mergeInto(LibraryManager.library, {
  // The script to go on from, as a string the program frees, or 0; *catchUp says how.
  JsSessionScript__deps: ['$stringToNewUTF8'],
  JsSessionScript: function(catchUp) {
    var session = Module.quibSession;
    if (!session || typeof session.script !== 'string' || session.script === '') return 0;
    HEAP32[catchUp >> 2] = session.catchUp ? 1 : 0;
    return stringToNewUTF8(session.script);
  },

  JsSessionLine: function(line) {
    if (typeof Module.quibRecord === 'function') Module.quibRecord(UTF8ToString(line));
  },

  // The script did not parse: the page says so in one sentence and starts afresh.
  JsSessionRefused: function(why) {
    if (typeof Module.quibSessionRefused === 'function') Module.quibSessionRefused(UTF8ToString(why));
  },
});
