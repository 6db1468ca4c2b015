// The page's side of its front end: the canvas, the mouse and touch, the clocks and the beep.
mergeInto(LibraryManager.library, {
  $QuibPage: {
    canvas: null,
    context: null,
    frame: null,  // the client area at one canvas pixel per pixel, scaled onto the canvases
    image: null,
    game: null,   // the canvas of the game area, where it lies apart from the calculator
    gameContext: null,
    layout: null,
    grip: null,   // the part of the layout a held button went down on
    narrowWidth: 0,
    gameLeft: 0,
    asked: null,  // the address's scale, if it gives one that can be used
    width: 0,
    height: 0,
    clockSeconds: -1,
    language: 'ja',
    held: [false, false],
    touch: null,
    audio: null,
    hush: null,
    audioAllowed: false,  // the context has run, and the page may start it again by itself
    wake: null,
    channel: null,
    keysDown: {},  // the X name each key had as it went down, by its place
    paste: null,

    // How the window lies on the stage: the parts of it each canvas shows ({canvas, context, x,
    // width: the window's columns it shows; scale: device pixels per pixel}), and where. Sideways
    // one canvas shows the window, at the largest whole scale at which the wide window fits the
    // stage, so that widening grows it to the right and the calculator stays where it is. Upright (a
    // phone in the hand) the wide window fits only small: there the calculator lies above and the
    // game area below it, each at the largest whole scale at which the two fit (the game area's
    // the larger where it has the room), and narrow the calculator keeps its place. The address's
    // scale (1 to 8), if it gives one, is every part's.
    //
    // Layout keeps lengths in 64ths of a CSS pixel: a scale whose canvas is no whole number of them
    // long (7 device pixels at a ratio of 3 is 2⅓ CSS pixels) is drawn a fraction of a device pixel
    // short, and its pixels come out unequal; the largest scale that is, if any fits, is taken.
    Layout: function() {
      var P = QuibPage;
      var stage = P.Stage();
      // The largest scale from most down to least at which these widths and the height are exact.
      var Largest = function(widths, most, least) {
        if (P.asked !== null) return P.asked;
        for (var scale = most; scale >= least; --scale) {
          if (widths.concat([128]).every(function(w) { return P.InLayout(w * scale / stage.ratio); })) return scale;
        }
        return Math.max(least, most);
      };
      var Fits = function(across, down) { return Math.max(1, Math.floor(Math.min(across, down))); };
      if (!P.Upright(stage)) {
        var scale = Largest([168, 320], Fits(stage.width / 320, stage.height / 128), 1);
        return {stacked: false, gap: 0, parts: [{canvas: P.canvas, context: P.context, x: 0, width: P.width, scale: scale}]};
      }
      var gap = Math.round(P.StackGap * stage.ratio);
      var room = (stage.height - gap) / 128;  // the two parts' heights, in pixels of the window
      var both = Largest([168, 144], Fits(stage.width / 168, room / 2), 1);
      var game = Largest([144], Fits(stage.width / 144, room - both), both);
      var calculator = Largest([168], Fits(stage.width / 168, room - game), both);
      var parts = [{canvas: P.canvas, context: P.context, x: 0, width: P.narrowWidth, scale: calculator}];
      if (P.width > P.narrowWidth) {
        parts.push({canvas: P.game, context: P.gameContext, x: P.gameLeft, width: P.width - P.gameLeft, scale: game});
      }
      return {stacked: true, gap: gap, calculator: calculator, game: game, parts: parts};
    },

    // CSS pixels between the calculator and the game area, stacked: more than the reach of the game
    // area's shadow (12 px blurred, 2 px down), which would otherwise lie over the calculator's last rows.
    StackGap: 20,

    InLayout: function(css) { return Math.abs(css * 64 - Math.round(css * 64)) < 1e-6; },

    Upright: function(stage) { return stage.height > stage.width; },

    // The stage the canvas is placed in, in whole device pixels.
    Stage: function() {
      var ratio = window.devicePixelRatio || 1;
      var stage = QuibPage.canvas.parentElement;
      return {width: Math.floor(stage.clientWidth * ratio), height: Math.floor(stage.clientHeight * ratio), ratio: ratio};
    },

    // The scale of ?scale=N, a whole number from 1 to 8, or null.
    ReadScale: function(asked) {
      if (asked !== null && /^[1-8]$/.test(asked)) return Number(asked);
      if (asked !== null) console.warn('Quib: scale=' + asked + ' is not a whole number from 1 to 8; the largest that fits is used');
      return null;
    },

    // The time of day of ?clock=HH:MM:SS, in seconds since midnight, or -1.
    ReadClock: function(asked) {
      var parts = asked === null ? null : /^([01][0-9]|2[0-3]):([0-5][0-9]):([0-5][0-9])$/.exec(asked);
      if (asked !== null && parts === null) console.warn('Quib: clock=' + asked + ' is not HH:MM:SS; the local time is used');
      return parts === null ? -1 : (Number(parts[1]) * 60 + Number(parts[2])) * 60 + Number(parts[3]);
    },

    // The language of ?lang=ja or ?lang=en; Japanese otherwise.
    ReadLanguage: function(asked) {
      if (asked === 'ja' || asked === 'en') return asked;
      if (asked !== null) console.warn('Quib: lang=' + asked + ' is not ja or en; Japanese is shown');
      return 'ja';
    },

    // One canvas pixel lies on one device pixel: each canvas is sized in CSS pixels to match, and
    // placed on a whole device pixel, so that no pixel of it is drawn wider than another. Where the
    // calculator keeps its scale on widening, it sits where the wide window is centred, so that
    // widening grows it to the right; stacked, the two parts are centred as one, the room for the
    // game area kept while the window is narrow. The stage never scrolls; what does not fit is cut.
    Place: function() {
      var P = QuibPage;
      var stage = P.Stage(), layout = P.layout;
      var Put = function(canvas, left, top) {
        var style = canvas.style;
        style.position = 'absolute';
        style.width = (canvas.width / stage.ratio) + 'px';
        style.height = (canvas.height / stage.ratio) + 'px';
        style.left = P.Snap(Math.max(0, left), stage.ratio) + 'px';
        style.top = P.Snap(Math.max(0, top), stage.ratio) + 'px';
        return parseFloat(style.top) * stage.ratio;
      };
      if (!layout.stacked) {
        var wide = layout.parts[0].scale * 320;
        var across = wide > stage.width ? P.canvas.width : wide;
        Put(P.canvas, (stage.width - across) / 2, (stage.height - P.canvas.height) / 2);
        return;
      }
      var calculator = 168 * layout.calculator, game = 144 * layout.game;
      var top = Put(P.canvas, (stage.width - calculator) / 2, (stage.height - 128 * (layout.calculator + layout.game) - layout.gap) / 2);
      Put(P.game, (stage.width - game) / 2, top + 128 * layout.calculator + layout.gap);
    },

    // A CSS length near so many device pixels that layout keeps exactly and that falls on a whole
    // device pixel, so that the canvas is not drawn a fraction of a device pixel aside.
    Snap: function(devicePixels, ratio) {
      var P = QuibPage;
      var ideal = Math.round(devicePixels);
      for (var step = 0; step < 64 * ratio; ++step) {
        for (var sign = -1; sign <= 1; sign += 2) {
          var device = ideal + sign * step;
          var css = device / ratio;
          if (device >= 0 && P.InLayout(css)) return css;
        }
      }
      return ideal / ratio;
    },

    // The layout chosen again for the stage as it is now, and the last frame drawn again in it.
    Fit: function() {
      var P = QuibPage;
      P.layout = P.Layout();
      var shown = [false, false];
      P.layout.parts.forEach(function(part, i) {
        shown[i] = true;
        // A canvas given a size is cleared, even to the size it has.
        if (part.canvas.width !== part.width * part.scale || part.canvas.height !== P.height * part.scale) {
          part.canvas.width = part.width * part.scale;
          part.canvas.height = P.height * part.scale;
          P.Draw(part);
        }
      });
      P.game.hidden = !shown[1];
      P.Place();
    },

    // The last frame on the part's canvas: the rectangle of it at x, y, w by h (the whole frame if
    // not given), as far as it lies in the part's columns.
    Draw: function(part, x, y, w, h) {
      var P = QuibPage;
      if (x === undefined) {
        x = 0;
        y = 0;
        w = P.width;
        h = P.height;
      }
      var left = Math.max(x, part.x), right = Math.min(x + w, part.x + part.width);
      if (right <= left || h <= 0) return;
      part.context.imageSmoothingEnabled = false;
      part.context.drawImage(P.frame, left, y, right - left, h, (left - part.x) * part.scale, y * part.scale,
                             (right - left) * part.scale, h * part.scale);
    },

    // The viewport, the orientation, full screen, the page's lines below the canvas (a notice
    // shown) and the device pixel ratio (browser zoom, another monitor) change the stage; a change
    // of ratio alone resizes nothing. A resize is taken at once, before the next frame's callbacks;
    // the stage itself is watched too, for the lines below it, which resize nothing else.
    Watch: function() {
      var P = QuibPage;
      window.addEventListener('resize', P.Fit);
      if (window.ResizeObserver) new ResizeObserver(function() { P.Fit(); }).observe(P.canvas.parentElement);
      if (window.screen && screen.orientation) screen.orientation.addEventListener('change', P.Fit);
      // One query for the ratio of the moment, asked again only once the ratio is another: a new
      // query each time it reports would be told of changes that are none, and ask again forever.
      var ratio = 0, query = null;
      var Changed = function() {
        if ((window.devicePixelRatio || 1) === ratio) return;
        if (query !== null) query.removeEventListener('change', Changed);
        ratio = window.devicePixelRatio || 1;
        query = window.matchMedia('(resolution: ' + ratio + 'dppx)');
        query.addEventListener('change', Changed);
        P.Fit();
      };
      if (window.matchMedia) Changed();
    },

    // Hidden or frozen, the program stands still, and goes on from the same program time when it
    // is shown again; the last events a page is sure to get are visibilitychange and pagehide.
    WatchVisibility: function() {
      var P = QuibPage;
      var Seen = function(shown) {
        _WebVisibility(shown ? 1 : 0);
        P.WakeProgram();
      };
      var Visible = function() { return document.visibilityState !== 'hidden'; };
      document.addEventListener('visibilitychange', function() { Seen(Visible()); });
      document.addEventListener('freeze', function() { Seen(false); });
      document.addEventListener('resume', function() { if (Visible()) Seen(true); });
      window.addEventListener('pagehide', function() { Seen(false); });
      window.addEventListener('pageshow', function(event) { if (event.persisted && Visible()) Seen(true); });
      // Opened in a background tab, it waits to be seen.
      if (!Visible()) Seen(false);
    },

    Size: function(width, height) {
      var P = QuibPage;
      P.width = width;
      P.height = height;
      P.frame.width = width;
      P.frame.height = height;
      P.image = P.frame.getContext('2d').createImageData(width, height);
      P.Fit();
    },

    // The part of the layout under a point of the viewport, or null.
    PartAt: function(clientX, clientY) {
      var P = QuibPage;
      for (var i = 0; i < P.layout.parts.length; ++i) {
        var box = P.layout.parts[i].canvas.getBoundingClientRect();
        if (clientX >= box.left && clientX < box.right && clientY >= box.top && clientY < box.bottom) return P.layout.parts[i];
      }
      return null;
    },

    // The client pixel of the window at a point of the viewport, maybe outside it: the pixel of
    // the part under it; elsewhere, as beside the part a held button went down on, or beside the
    // window where one canvas shows it whole; else outside the window.
    Point: function(clientX, clientY) {
      var P = QuibPage;
      var part = P.PartAt(clientX, clientY) || P.grip || (P.layout.parts.length === 1 ? P.layout.parts[0] : null);
      if (part === null) return [-1, -1];
      var box = part.canvas.getBoundingClientRect();
      return [part.x + Math.floor((clientX - box.left) * part.width / box.width),
              Math.floor((clientY - box.top) * P.height / box.height)];
    },

    // A button went down at the point (true), or every button is up: a point off the window is
    // then taken as beside the part it went down on.
    Grip: function(down, clientX, clientY) {
      var P = QuibPage;
      if (down) {
        P.grip = P.PartAt(clientX, clientY) || P.grip;
      } else if (!P.held[0] && !P.held[1] && P.touch === null) {
        P.grip = null;
      }
    },

    Over: function(point) {
      var P = QuibPage;
      return point[0] >= 0 && point[0] < P.width && point[1] >= 0 && point[1] < P.height;
    },

    // kind: 0 move, 1 press, 2 release; button: 0 left, 1 right. The program runs on at once.
    Send: function(kind, point, button) {
      _WebInput(kind, point[0], point[1], button);
    },

    WakeProgram: function() {
      var wake = QuibPage.wake;
      if (wake !== null) wake();
    },

    // Browsers let sound start only from a person's gesture.
    StartAudio: function() {
      var P = QuibPage;
      if (P.audio === null) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
          P.audio = new Context();
        } catch (error) {
          return;
        }
      }
      if (P.audio.state === 'suspended') P.audio.resume().catch(function() {});
      P.Hush();
    },

    // A running audio context keeps a thread of the browser awake even in silence: it sleeps from a
    // moment after the last sound, and the next beep wakes it. Once a gesture has started it, the
    // page may start it again by itself.
    Hush: function() {
      var P = QuibPage;
      clearTimeout(P.hush);
      P.hush = setTimeout(function() {
        if (P.audio.state !== 'running') return;
        P.audioAllowed = true;
        P.audio.suspend().catch(function() {});
      }, 1000);
    },

    // The X name of the key, for the keys the program knows; null for any other.
    KeyName: function(event) {
      var key = event.key, code = event.code || '';
      var pad = {Numpad0: 'KP_0', Numpad1: 'KP_1', Numpad2: 'KP_2', Numpad3: 'KP_3', Numpad4: 'KP_4',
                 Numpad5: 'KP_5', Numpad6: 'KP_6', Numpad7: 'KP_7', Numpad8: 'KP_8', Numpad9: 'KP_9',
                 NumpadDecimal: 'KP_Decimal', NumpadAdd: 'KP_Add', NumpadSubtract: 'KP_Subtract',
                 NumpadMultiply: 'KP_Multiply', NumpadDivide: 'KP_Divide', NumpadEnter: 'KP_Enter'};
      // Without Num Lock the keypad's digits are arrows and pages: not the program's keys.
      if (pad[code] && (key.length === 1 || key === 'Enter')) return pad[code];
      var named = {'.': 'period', ',': 'comma', '+': 'plus', '-': 'minus', '*': 'asterisk', '/': 'slash',
                   '=': 'equal', Enter: 'Return', Escape: 'Escape', Delete: 'Delete', Backspace: 'BackSpace',
                   ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', ' ': 'space',
                   ContextMenu: 'Menu'};
      if (named[key]) return named[key];
      // F10 counts only as the desktop's Shift+F10, the keyboard's right click.
      if (key === 'F10' && event.shiftKey) return 'shift+F10';
      if (/^[0-9]$/.test(key)) return key;
      if (/^[a-zA-Z]$/.test(key)) return key.toLowerCase();
      // With Ctrl held some layouts give no letter: the key's place does.
      if (event.ctrlKey && /^Key[A-Z]$/.test(code)) return code.charAt(3).toLowerCase();
      return null;
    },

    // Whether the key is for the page's control that has the focus, not for the program: Enter and
    // Space on a button or a link, any key in a text field. The program has every key while the
    // focus is on the canvas, on the reader's stand-ins beside it, or nowhere.
    ControlsKey: function(event) {
      var focused = document.activeElement;
      if (focused === null || focused === document.body || QuibPage.canvas.parentElement.contains(focused)) return false;
      if (focused.tagName === 'INPUT' || focused.tagName === 'TEXTAREA' || focused.isContentEditable) return true;
      return event.key === 'Enter' || event.key === ' ';
    },

    // A string on the program's stack, for a call that only reads it.
    Text: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var at = stackAlloc(size);
      stringToUTF8(text, at, size);
      return at;
    },

    Key: function(down, name, ctrl) {
      var stack = stackSave();
      _WebKey(down ? 1 : 0, QuibPage.Text(name), ctrl ? 1 : 0);
      stackRestore(stack);
    },

    Paste: function(text) {
      var P = QuibPage;
      clearTimeout(P.paste);
      P.paste = null;
      if (text !== null) {
        var stack = stackSave();
        _WebClipboard(P.Text(text));
        stackRestore(stack);
      }
      P.Key(true, 'v', true);
      P.WakeProgram();
    },

    // The focus has gone (another window or tab, or the page hidden or left): the program lets go
    // of every key and button it holds, and the page forgets what it saw go down, whose releases
    // go elsewhere. A Ctrl+V whose paste had not come yet is dropped with it.
    LoseFocus: function() {
      var P = QuibPage;
      clearTimeout(P.paste);
      P.paste = null;
      if (P.touch !== null) clearTimeout(P.touch.timer);
      P.touch = null;
      P.held = [false, false];
      P.grip = null;
      P.keysDown = {};
      _WebInput(3, 0, 0, 0);
      P.WakeProgram();
    },

    Listen: function() {
      var P = QuibPage;
      var canvases = [P.canvas, P.game];
      var Button = function(event) { return event.button === 0 ? 0 : event.button === 2 ? 1 : -1; };
      // The held buttons among these go up, at the event's place. True if one did.
      var Release = function(event, buttons) {
        var point = null;
        buttons.forEach(function(button) {
          if (!P.held[button]) return;
          P.held[button] = false;
          if (point === null) {
            point = P.Point(event.clientX, event.clientY);
            P.Send(0, point, 0);
          }
          P.Send(2, point, button);
        });
        P.Grip(false);
        return point !== null;
      };
      // A held button is up once an event's buttons field says so, whatever button it names.
      var UpByField = function(event) {
        return [0, 1].filter(function(button) { return P.held[button] && (event.buttons & (button === 0 ? 1 : 2)) === 0; });
      };
      canvases.forEach(function(canvas) {
        canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
        canvas.addEventListener('mousedown', function(event) {
          var button = Button(event);
          P.StartAudio();
          if (Release(event, UpByField(event))) P.WakeProgram();
          if (button < 0) return;
          event.preventDefault();
          P.held[button] = true;
          P.Grip(true, event.clientX, event.clientY);
          var point = P.Point(event.clientX, event.clientY);
          P.Send(0, point, 0);
          P.Send(1, point, button);
          P.WakeProgram();
        });
      });
      // As on the desktop, a button pressed over the window is followed outside it until released;
      // otherwise the pointer is seen only over the window.
      window.addEventListener('mousemove', function(event) {
        if (Release(event, UpByField(event))) P.WakeProgram();
        var point = P.Point(event.clientX, event.clientY);
        if (!P.Over(point) && !P.held[0] && !P.held[1]) return;
        P.Send(0, point, 0);
        P.WakeProgram();
      });
      // A release that names a button not held is of the one held: WebKitGTK's automation names a
      // right release the left, and still counts the right among the buttons down.
      window.addEventListener('mouseup', function(event) {
        var named = Button(event);
        var up = UpByField(event);
        if (named >= 0) up.push(named);
        if (named >= 0 && !P.held[named]) up = [0, 1];
        if (Release(event, up)) P.WakeProgram();
      });
      window.addEventListener('keydown', function(event) {
        P.StartAudio();
        var name = P.KeyName(event);
        if (name === null || event.altKey || event.metaKey || P.ControlsKey(event)) return;
        // A key already down is the browser's repeat. One the page does not hold is a press, whatever
        // the browser says: WebKitGTK calls the next press of a key released in another tab a repeat.
        if (P.keysDown[event.code] !== undefined) {
          event.preventDefault();
          return;
        }
        P.keysDown[event.code] = name;
        // Ctrl+V hands the clipboard over first: the browser gives it to the paste that follows.
        if (event.ctrlKey && name === 'v') {
          P.paste = setTimeout(function() { P.Paste(null); }, 100);
          return;
        }
        event.preventDefault();
        P.Key(true, name, event.ctrlKey);
        P.WakeProgram();
      });
      window.addEventListener('paste', function(event) {
        if (P.paste === null) return;
        event.preventDefault();
        P.Paste(event.clipboardData ? event.clipboardData.getData('text/plain') : null);
      });
      window.addEventListener('keyup', function(event) {
        var name = P.keysDown[event.code];
        if (name === undefined) return;
        delete P.keysDown[event.code];
        event.preventDefault();
        // A Ctrl+V let go before its paste event came goes down first, without the clipboard.
        if (name === 'v' && P.paste !== null) P.Paste(null);
        P.Key(false, name, event.ctrlKey);
        P.WakeProgram();
      });
      window.addEventListener('blur', P.LoseFocus);
      window.addEventListener('pagehide', P.LoseFocus);
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') P.LoseFocus();
      });

      // One finger is the left button; a second finger soon after the first makes it the right.
      var TwoFingerTime = 120;
      var Press = function(button) {
        var touch = P.touch;
        clearTimeout(touch.timer);
        touch.button = button;
        P.Send(0, touch.point, 0);
        P.Send(1, touch.point, button);
        P.WakeProgram();
      };
      var At = function(event) { var t = event.touches[0] || event.changedTouches[0]; return P.Point(t.clientX, t.clientY); };
      var End = function(event) {
        event.preventDefault();
        var touch = P.touch;
        if (touch === null || event.touches.length > 0) return;
        if (touch.button < 0) Press(0);
        P.Send(0, touch.point, 0);
        P.Send(2, touch.point, touch.button);
        P.touch = null;
        P.Grip(false);
        P.WakeProgram();
      };
      canvases.forEach(function(canvas) {
        canvas.addEventListener('touchstart', function(event) {
          event.preventDefault();
          P.StartAudio();
          if (P.touch === null) {
            P.Grip(true, event.touches[0].clientX, event.touches[0].clientY);
            P.touch = {point: At(event), button: -1, timer: setTimeout(function() { Press(0); }, TwoFingerTime)};
          } else if (P.touch.button < 0 && event.touches.length >= 2) {
            Press(1);
          }
        }, {passive: false});
        canvas.addEventListener('touchmove', function(event) {
          event.preventDefault();
          if (P.touch === null) return;
          P.touch.point = At(event);
          if (P.touch.button === 0) {
            P.Send(0, P.touch.point, 0);
            P.WakeProgram();
          }
        }, {passive: false});
        canvas.addEventListener('touchend', End, {passive: false});
        canvas.addEventListener('touchcancel', End, {passive: false});
      });
    },
  },

  JsStart__deps: ['$QuibPage'],
  JsStart: function(width, height, gameLeft) {
    var P = QuibPage;
    var address = new URLSearchParams(window.location.search);
    P.narrowWidth = width;
    P.gameLeft = gameLeft;
    P.canvas = document.getElementById('quib');
    P.game = document.createElement('canvas');
    P.game.id = 'quib-game';
    P.game.hidden = true;
    P.game.setAttribute('aria-hidden', 'true');
    P.canvas.after(P.game);
    P.gameContext = P.game.getContext('2d', {willReadFrequently: true});
    // The game area is the program's as the canvas is: a press on it gives the canvas the keys.
    P.game.addEventListener('pointerdown', function() {
      if (document.activeElement !== P.canvas) P.canvas.focus({preventScroll: true});
    });
    // Read back by whoever checks what it shows: a context kept in memory, not drawn on the GPU,
    // which some engines cannot read from while it is being drawn.
    P.context = P.canvas.getContext('2d', {willReadFrequently: true});
    P.frame = document.createElement('canvas');
    P.asked = P.ReadScale(address.get('scale'));
    P.clockSeconds = P.ReadClock(address.get('clock'));
    P.language = P.ReadLanguage(address.get('lang'));
    document.documentElement.lang = P.language;
    P.channel = new MessageChannel();
    P.channel.port1.onmessage = function() { P.WakeProgram(); };
    P.Size(width, height);
    P.Listen();
    P.Watch();
    P.WatchVisibility();
  },

  JsWallClock: function() {
    return performance.now();
  },

  JsPresent__deps: ['$QuibPage'],
  JsPresent: function(pixels, width, height, x, y, w, h) {
    var P = QuibPage;
    if (width !== P.width || height !== P.height) {
      P.Size(width, height);
      x = 0;
      y = 0;
      w = width;
      h = height;
    }
    var from = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    var to = new Uint32Array(P.image.data.buffer);
    // 0x00RRGGBB into the bytes R, G, B, A, in the rectangle that changed.
    for (var row = y; row < y + h; ++row) {
      for (var i = row * width + x, end = i + w; i < end; ++i) {
        var c = from[i];
        to[i] = 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >>> 16 & 0xFF);
      }
    }
    P.frame.getContext('2d').putImageData(P.image, 0, 0, x, y, w, h);
    P.layout.parts.forEach(function(part) { P.Draw(part, x, y, w, h); });
    // For the page's figures: how long it took from the address to the first picture.
    if (performance.getEntriesByName('quib-first-frame').length === 0) performance.mark('quib-first-frame');
  },

  JsResize__deps: ['$QuibPage'],
  JsResize: function(width, height) {
    QuibPage.Size(width, height);
  },

  JsWait__deps: ['$QuibPage'],
  JsWait: function(milliseconds) {
    var P = QuibPage;
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      P.wake = function() {
        P.wake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
      // A timeout of 0 still waits 4 ms once timeouts nest; a message comes back at once.
      if (milliseconds > 0) {
        timer = setTimeout(P.wake, milliseconds);
      } else {
        P.channel.port2.postMessage(0);
      }
    });
  },

  JsBeep__deps: ['$QuibPage'],
  JsBeep: function() {
    var P = QuibPage, audio = P.audio;
    if (audio === null || !(audio.state === 'running' || P.audioAllowed) || Module['muted'] || document.hidden) return;
    // Suspended, its clock stands still: the tone sounds from where it stands once it runs again.
    if (audio.state !== 'running') audio.resume().catch(function() {});
    P.Hush();
    var now = audio.currentTime;
    var tone = audio.createOscillator();
    var gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 880;
    gain.gain.setValueAtTime(0.08, now);
    gain.gain.exponentialRampToValueAtTime(0.001, now + 0.12);
    tone.connect(gain);
    gain.connect(audio.destination);
    tone.start(now);
    tone.stop(now + 0.13);
  },

  JsWriteClipboard: function(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
    }
  },

  JsLanguage__deps: ['$QuibPage'],
  JsLanguage: function(code, size) {
    stringToUTF8(QuibPage.language, code, size);
  },

  JsClockSeconds__deps: ['$QuibPage'],
  JsClockSeconds: function() {
    var seconds = QuibPage.clockSeconds;
    var now = new Date();
    return seconds >= 0 ? seconds : (now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds();
  },
});
