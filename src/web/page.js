// The page around the program: loading it with a progress bar, saying so when it cannot, the
// controls below the canvas, the keyboard focus, and the service worker that keeps it offline.
'use strict';
(function() {
  var canvas = document.getElementById('quib');
  var progress = document.getElementById('progress');

  // One sentence in the canvas's place; a way to try again where trying again can help.
  function Fail(sentence, retry) {
    if (!canvas.isConnected) return;
    var failure = document.createElement('div');
    failure.id = 'failure';
    failure.lang = 'en';
    failure.setAttribute('role', 'alert');
    var text = document.createElement('p');
    text.textContent = sentence;
    failure.appendChild(text);
    if (retry) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Try again';
      button.addEventListener('click', function() { window.location.reload(); });
      failure.appendChild(button);
    }
    canvas.replaceWith(failure);
    document.body.classList.remove('loading');
  }
  var LoadFailed = function() {
    Fail('Quib could not be loaded: check the connection and try again.', true);
  };

  if (typeof WebAssembly !== 'object') {
    Fail('Quib needs a browser that runs WebAssembly, and this one does not.', false);
    return;
  }

  // The program's code is most of the download: it comes through here, counted for the bar, and
  // is compiled as it arrives. Its request goes out beside quib.js's, not after it.
  function Download(file) {
    return fetch(file, {credentials: 'same-origin'}).then(function(response) {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      var total = Number(response.headers.get('Content-Length'));
      // A compressed transfer's length is not the length read, so the bar cannot know its end.
      if (!total || response.headers.get('Content-Encoding') || !response.body || !window.TransformStream) {
        progress.removeAttribute('value');
        return response;
      }
      var loaded = 0;
      var counted = response.body.pipeThrough(new TransformStream({
        transform: function(chunk, controller) {
          loaded += chunk.byteLength;
          progress.value = Math.min(1, loaded / total);
          controller.enqueue(chunk);
        },
      }));
      return new Response(counted, {headers: {'Content-Type': 'application/wasm'}});
    });
  }
  progress.value = 0;
  var code = Download('quib.wasm');
  code.catch(function() {});

  var storage = null, stored = null;
  try {
    storage = window.localStorage;
    stored = storage.getItem('quib-muted');
  } catch (error) {
    // Storage refused (a private window, an embedding page's policy): the choice lasts the visit.
    storage = null;
  }

  // One line over the lines below the canvas, for what the page has to say, with a control where
  // there is something to do about it. A sentence alone goes by itself after a while; one with a
  // control stays until it is used. Either goes at a tap beside its control, or for the next.
  var NoticeTime = 6000;  // ms
  var notice = document.getElementById('notice');
  var noticeTimer = null;
  function HideNotice() {
    clearTimeout(noticeTimer);
    notice.hidden = true;
    notice.textContent = '';
  }
  function Notice(sentence, label, action) {
    HideNotice();
    notice.textContent = sentence;
    if (label) {
      var control = document.createElement('button');
      control.type = 'button';
      control.textContent = label;
      control.addEventListener('click', function(event) {
        HideNotice();
        action(event);
      });
      notice.append(' ', control);
    } else {
      noticeTimer = setTimeout(HideNotice, NoticeTime);
    }
    notice.hidden = false;
  }
  notice.addEventListener('click', function(event) {
    if (event.target === notice) HideNotice();
  });
  // How far the program has gone, in ms of program time; null before it runs, or once it has
  // stopped on an error.
  var ProgramTime = function() {
    try {
      return window.Module._WebProgramTime ? window.Module._WebProgramTime() : null;
    } catch (error) {
      return null;
    }
  };

  // The session the program goes on from: a link's, a file's beside the page, or the one kept
  // from the last visit. Its lines come back to the page as the program reads them.
  var sessions = new QuibSessions.Sessions(storage);
  sessions.onNotice = Notice;
  var session = sessions.Start(window.location.href, function(file) {
    return fetch(file, {credentials: 'same-origin', cache: 'no-cache'}).then(function(response) {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      return response.text();
    });
  }).then(function(script) {
    // A reload goes on from the game kept, not from the link's start.
    if (sessions.Address() !== null) window.history.replaceState(window.history.state, '', sessions.Address());
    return script;
  }).catch(function(error) {
    // Whatever went wrong with the session, the program still starts, afresh.
    console.warn('Quib: the session could not be read: ' + error.message);
    return null;
  });
  // A link pasted over the page's own address changes only its fragment: it is read as a load.
  window.addEventListener('hashchange', function() {
    if (window.location.hash.length > 1) window.location.reload();
  });
  // The last events a page is sure to get: the session is kept with how far the program had gone.
  var Left = function() {
    if (ProgramTime() !== null) sessions.Reached(ProgramTime());
    sessions.Flush();
  };
  window.addEventListener('pagehide', Left);
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') Left();
  });

  window.Module = {
    muted: stored === 'true',
    quibSession: null,
    quibRecord: function(line) { sessions.Record(line); },
    quibSessionRefused: function(why) { sessions.Refused(why); },
    // A shared game is played until where it was shared, or skipped there; then it is the person's.
    quibHandedOver: function() {
      if (window.Module.quibSession && !window.Module.quibSession.catchUp) Notice(QuibSessions.Sentences.handed);
    },
    instantiateWasm: function(imports, receive) {
      session.then(function(found) {
        window.Module.quibSession = found;
        return code;
      }).then(function(response) {
        if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(response, imports);
        return response.arrayBuffer().then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
      }).then(function(result) {
        receive(result.instance, result.module);
      }, LoadFailed);
      return {};
    },
    onRuntimeInitialized: function() {
      document.body.classList.remove('loading');
      var found = window.Module.quibSession;
      if (found && !found.catchUp) {
        Notice(QuibSessions.Sentences.playing, QuibSessions.Sentences.skip, function() { window.Module.quibSkip(); });
      }
      // Only once the program runs: the worker's own download of the page must not slow the first.
      if ('serviceWorker' in navigator) {
        window.setTimeout(function() {
          var returning = navigator.serviceWorker.controller !== null;
          navigator.serviceWorker.register('sw.js').then(function(registration) {
            // A new build, kept whole by its worker, is the next load's: the page says so.
            registration.addEventListener('updatefound', function() {
              var worker = registration.installing;
              if (registration.active === null || worker === null) return;
              worker.addEventListener('statechange', function() {
                if (worker.state !== 'activated') return;
                Notice(QuibSessions.Sentences.update, QuibSessions.Sentences.reload, function() { window.location.reload(); });
              });
            });
            // A returning player asks at once whether the build changed, and again each time the
            // page is shown; without the network the build kept goes on.
            var Ask = function() { registration.update().catch(function() {}); };
            if (returning) Ask();
            document.addEventListener('visibilitychange', function() {
              if (document.visibilityState === 'visible') Ask();
            });
          }, function(error) {
            console.warn('Quib: the page will not open offline: ' + error.message);
          });
        }, 0);
      }
    },
  };
  var program = document.createElement('script');
  program.src = 'quib.js';
  program.onerror = LoadFailed;
  document.body.appendChild(program);

  // Keys go to the focused document: a press on the canvas takes the focus, which in a page
  // embedded in another is the only way keys reach the program. Its own handlers keep the
  // browser from moving the focus by itself.
  canvas.addEventListener('pointerdown', function() {
    if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
  });

  // Muted or not, in a sign beside the word as well as in the button's shade.
  var mute = document.getElementById('mute');
  function ShowMute() {
    mute.setAttribute('aria-pressed', window.Module.muted ? 'true' : 'false');
    document.getElementById('mute-state').textContent = window.Module.muted ? '\u2611\u00a0' : '\u2610\u00a0';
  }
  mute.addEventListener('click', function() {
    window.Module.muted = !window.Module.muted;
    ShowMute();
    try {
      window.localStorage.setItem('quib-muted', String(window.Module.muted));
    } catch (error) {
      // As above: remembered for this visit only.
    }
  });
  ShowMute();

  // Share copies a link that plays this game, then hands it over; where the clipboard cannot be
  // written, the link is shown to be copied by hand, until put away.
  var share = document.getElementById('share');
  if (QuibSessions.Compresses()) {
    share.hidden = false;
    share.addEventListener('click', function() {
      sessions.Link(window.location.href, ProgramTime()).then(function(address) {
        var Show = function() {
          Notice(QuibSessions.Sentences.shown, 'Done', function() {});
          var link = document.createElement('input');
          link.id = 'link';
          link.type = 'text';
          link.readOnly = true;
          link.value = address;
          link.setAttribute('aria-label', 'The link to this game');
          notice.appendChild(link);
          link.select();
        };
        if (!navigator.clipboard || !navigator.clipboard.writeText) return Show();
        return navigator.clipboard.writeText(address).then(function() {
          Notice(QuibSessions.Sentences.copied);
        }, Show);
      }).catch(function(error) {
        console.warn('Quib: no link could be made: ' + error.message);
      });
    });
  }
  document.getElementById('afresh').addEventListener('click', function() {
    sessions.Forget();
    window.location.replace(sessions.Address() || window.location.pathname + window.location.search);
  });

  // Full screen takes the whole page, whose stage then gets the screen: the program chooses its
  // scale again on the resize that follows.
  var full = document.getElementById('fullscreen');
  var root = document.documentElement;
  var Request = root.requestFullscreen || root.webkitRequestFullscreen;
  var Exit = document.exitFullscreen || document.webkitExitFullscreen;
  var Current = function() { return document.fullscreenElement || document.webkitFullscreenElement || null; };
  if (Request && (document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
    full.hidden = false;
    var ShowFull = function() {
      full.textContent = Current() ? 'Leave full screen' : 'Full screen';
    };
    full.addEventListener('click', function() {
      var asked = Current() ? Exit.call(document) : Request.call(root);
      if (asked && asked.catch) asked.catch(function() {});
    });
    document.addEventListener('fullscreenchange', ShowFull);
    document.addEventListener('webkitfullscreenchange', ShowFull);
  }
})();
