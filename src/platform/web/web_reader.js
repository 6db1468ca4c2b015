// What a screen reader finds in the page: a small tree beside the canvas, kept out of sight, whose
// ARIA roles say what each text is. The display is a polite live region, the message line a
// status; every other row of text a game shows is a line of its own.
mergeInto(LibraryManager.library, {
  $QuibReader: {
    display: null,
    status: null,
    rows: null,
    lines: [],
    pieces: null,
    buttons: null,
    announcer: null,
    piece: {},

    // The element kept under the key while there is something to show: made (and put in its
    // group) by make the first time, taken out once there is nothing. Null while there is nothing.
    Kept: function(key, shown, make) {
      var R = QuibReader;
      var element = R.piece[key];
      if (!shown) {
        if (element !== undefined) {
          element.remove();
          delete R.piece[key];
        }
        return null;
      }
      if (element === undefined) R.piece[key] = element = make();
      return element;
    },

    Make: function() {
      var R = QuibReader;
      if (R.display !== null) return;
      var canvas = document.getElementById('quib');
      var root = document.createElement('section');
      root.id = 'quib-reader';
      root.setAttribute('aria-label', document.title);
      // Out of sight but not out of the tree, as display: none would be.
      root.style.cssText = 'position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; ' +
                           'overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; border: 0;';
      R.display = document.createElement('div');
      R.display.id = 'quib-display';
      R.display.setAttribute('aria-live', 'polite');
      R.display.setAttribute('aria-atomic', 'true');
      R.status = document.createElement('div');
      R.status.id = 'quib-message';
      R.status.setAttribute('role', 'status');
      R.status.setAttribute('aria-atomic', 'true');
      R.rows = document.createElement('div');
      R.rows.id = 'quib-rows';
      root.appendChild(R.display);
      root.appendChild(R.status);
      R.pieces = document.createElement('div');
      R.pieces.id = 'quib-pieces';
      R.pieces.setAttribute('role', 'list');
      // Buttons are no list's items: they have a group of their own.
      R.buttons = document.createElement('div');
      R.buttons.id = 'quib-buttons';
      R.buttons.setAttribute('role', 'group');
      // What is announced wherever the focus is (a reel at rest, a disc laid or turned): each
      // announcement a line added, which a polite region says once, even the same words again.
      R.announcer = document.createElement('div');
      R.announcer.id = 'quib-announce';
      R.announcer.setAttribute('aria-live', 'polite');
      R.announcer.setAttribute('aria-relevant', 'additions');
      root.appendChild(R.rows);
      root.appendChild(R.pieces);
      root.appendChild(R.buttons);
      root.appendChild(R.announcer);
      canvas.setAttribute('aria-hidden', 'true');
      canvas.parentNode.insertBefore(root, canvas.nextSibling);
    },

    // One change is one replacement of the element's text: a live region then speaks once.
    Set: function(element, text) {
      if (element.textContent !== text) element.textContent = text;
    },
  },

  JsReaderDisplay__deps: ['$QuibReader'],
  JsReaderDisplay: function(text) {
    QuibReader.Make();
    QuibReader.Set(QuibReader.display, UTF8ToString(text));
  },

  // The status row is the message line; the others are lines in the order of the rows.
  JsReaderRow__deps: ['$QuibReader'],
  JsReaderRow: function(row, isStatus, text) {
    var R = QuibReader;
    R.Make();
    var value = UTF8ToString(text);
    if (isStatus) {
      R.Set(R.status, value);
      return;
    }
    var line = R.lines[row];
    if (line === undefined) {
      if (value === '') return;
      line = document.createElement('p');
      line.dataset.row = row;
      var after = null;
      for (var i = row + 1; i < R.lines.length && after === null; ++i) {
        if (R.lines[i] !== undefined) after = R.lines[i];
      }
      R.rows.insertBefore(line, after);
      R.lines[row] = line;
    }
    R.Set(line, value);
  },

  // A game's pieces, in the order they first showed: a square, a card, a reel, a menu title. The
  // keyboard's cursor is the focus among them; keys still reach the window, where the page listens.
  JsReaderPiece__deps: ['$QuibReader'],
  JsReaderPiece: function(name, text) {
    var R = QuibReader;
    R.Make();
    var key = UTF8ToString(name), value = UTF8ToString(text);
    var item = R.Kept(key, value !== '', function() {
      var made = document.createElement('div');
      made.setAttribute('role', 'listitem');
      made.tabIndex = -1;
      made.dataset.piece = key;
      R.pieces.appendChild(made);
      return made;
    });
    if (item !== null) R.Set(item, value);
  },

  JsReaderFocus__deps: ['$QuibReader'],
  JsReaderFocus: function(name) {
    var R = QuibReader;
    R.Make();
    var key = UTF8ToString(name);
    // A piece, or a button the cursor stands on (a menu's title).
    var item = key === '' ? undefined : R.piece[key] || R.piece['button ' + key];
    if (item !== undefined) {
      item.focus({preventScroll: true});
    } else if (R.pieces.contains(document.activeElement) || R.buttons.contains(document.activeElement)) {
      document.activeElement.blur();
    }
  },

  JsReaderAnnounce__deps: ['$QuibReader'],
  JsReaderAnnounce: function(text) {
    var R = QuibReader;
    R.Make();
    var line = document.createElement('p');
    line.textContent = UTF8ToString(text);
    // The lines before were said; a few stay, so that a reader that comes late still finds them.
    while (R.announcer.childNodes.length >= 4) R.announcer.removeChild(R.announcer.firstChild);
    R.announcer.appendChild(line);
  },

  // Each button a button element of the tree, whose click is the click at the button's middle.
  JsReaderButton__deps: ['$QuibReader', '$QuibPage'],
  JsReaderButton: function(label, shown, x, y) {
    var R = QuibReader;
    R.Make();
    var button = R.Kept('button ' + UTF8ToString(label), shown, function() {
      var made = document.createElement('button');
      made.tabIndex = -1;
      made.textContent = UTF8ToString(label);
      made.addEventListener('click', function(event) {
        event.preventDefault();
        var at = [Number(made.dataset.x), Number(made.dataset.y)];
        // Held as a click is, so that the screen's next look sees it down.
        QuibPage.Send(0, at, 0);
        QuibPage.Send(1, at, 0);
        QuibPage.WakeProgram();
        setTimeout(function() {
          QuibPage.Send(2, at, 0);
          QuibPage.WakeProgram();
        }, 60);
      });
      R.buttons.appendChild(made);
      return made;
    });
    if (button === null) return;
    button.dataset.x = x;
    button.dataset.y = y;
  },
});
