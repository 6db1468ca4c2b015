// What a screen reader finds in the page: a small tree beside the canvas, kept out of sight, whose
// ARIA roles say what each text is. The display is a polite live region, the message line a
// status; every other row of text a game shows is a line of its own; reversi's board and the pairs
// cards are a grid of rows with their headers.
mergeInto(LibraryManager.library, {
  $QuibReader__deps: ['$QuibPage'],
  $QuibReader: {
    display: null,
    status: null,
    rows: null,
    lines: [],
    pieces: null,
    buttons: null,
    grid: null,
    gridRows: [],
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
      // The canvas takes the keys: an application to readers, which then leave the keys to it.
      canvas.setAttribute('role', 'application');
      canvas.parentNode.insertBefore(root, canvas.nextSibling);
    },

    // A press at a window point, held as a click is, so that the screen's next look sees it down.
    PressAt: function(x, y) {
      var at = [x, y];
      QuibPage.Send(0, at, 0);
      QuibPage.Send(1, at, 0);
      QuibPage.WakeProgram();
      setTimeout(function() {
        QuibPage.Send(2, at, 0);
        QuibPage.WakeProgram();
      }, 60);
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

  // The game area's grid, made afresh for each game that has one: a row of column headers, then
  // each row with its header.
  JsReaderTable__deps: ['$QuibReader'],
  JsReaderTable: function(name, rowHeaders, columnHeaders) {
    var R = QuibReader;
    R.Make();
    if (R.grid !== null) R.grid.remove();
    R.grid = null;
    R.gridRows = [];
    var label = UTF8ToString(name);
    if (label === '') return;
    R.grid = document.createElement('div');
    R.grid.id = 'quib-grid';
    R.grid.setAttribute('role', 'grid');
    R.grid.setAttribute('aria-label', label);
    var head = document.createElement('div');
    head.setAttribute('role', 'row');
    head.appendChild(document.createElement('div')).setAttribute('role', 'columnheader');
    UTF8ToString(columnHeaders).split('\n').forEach(function(text) {
      var header = head.appendChild(document.createElement('div'));
      header.setAttribute('role', 'columnheader');
      header.textContent = text;
    });
    R.grid.appendChild(head);
    UTF8ToString(rowHeaders).split('\n').forEach(function(text) {
      var row = R.grid.appendChild(document.createElement('div'));
      row.setAttribute('role', 'row');
      var header = row.appendChild(document.createElement('div'));
      header.setAttribute('role', 'rowheader');
      header.textContent = text;
      R.gridRows.push(row);
    });
    R.pieces.parentNode.insertBefore(R.grid, R.pieces);
  },

  // A game's pieces: a square or a card a cell of the grid, whose click is the press at its middle;
  // a reel or a line of the pay table an item of the list. The keyboard's cursor is the focus
  // among them; keys still reach the window, where the page listens.
  JsReaderPiece__deps: ['$QuibReader'],
  JsReaderPiece: function(name, text, x, y, row, column) {
    var R = QuibReader;
    R.Make();
    var key = UTF8ToString(name), value = UTF8ToString(text);
    var inGrid = row >= 0 && R.gridRows[row] !== undefined;
    var item = R.Kept(key, value !== '', function() {
      var made = document.createElement('div');
      made.setAttribute('role', inGrid ? 'gridcell' : 'listitem');
      made.tabIndex = -1;
      made.dataset.piece = key;
      if (inGrid) {
        made.dataset.column = column;
        made.addEventListener('click', function(event) {
          event.preventDefault();
          R.PressAt(x, y);
        });
        // In the order of the columns, after the row's header.
        var cells = R.gridRows[row].children, after = null;
        for (var i = 1; i < cells.length && after === null; ++i) {
          if (Number(cells[i].dataset.column) > column) after = cells[i];
        }
        R.gridRows[row].insertBefore(made, after);
      } else {
        R.pieces.appendChild(made);
      }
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
    } else if (R.pieces.contains(document.activeElement) || R.buttons.contains(document.activeElement) ||
               (R.grid !== null && R.grid.contains(document.activeElement))) {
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
  JsReaderButton: function(label, name, shown, x, y, usable) {
    var R = QuibReader;
    R.Make();
    var button = R.Kept('button ' + UTF8ToString(label), shown, function() {
      var made = document.createElement('button');
      made.tabIndex = -1;
      made.textContent = UTF8ToString(name);
      made.dataset.label = UTF8ToString(label);
      made.addEventListener('click', function(event) {
        event.preventDefault();
        R.PressAt(Number(made.dataset.x), Number(made.dataset.y));
      });
      R.buttons.appendChild(made);
      return made;
    });
    if (button === null) return;
    button.dataset.x = x;
    button.dataset.y = y;
    // A cap does nothing while a game has the window.
    if (usable) {
      button.removeAttribute('aria-disabled');
    } else {
      button.setAttribute('aria-disabled', 'true');
    }
  },
});
