// The game the page keeps across loads, and the game it shares as a link. Every session is a
// script that replays exactly (the program hands the page each input it reads as a line of one),
// so a kept game is its script, replayed unseen at the next load, and a shared game is its script
// in the link's fragment, played at its own pace in anyone's browser.
//
// The link's fragment is base64url (without padding) of the script's raw DEFLATE stream: the
// desktop's quib --play reads the same text from a file. The script ends in a comment that says
// where it was shared ("# shared at MS", in program time), which the page plays it to, or skips
// to; anything else that reads scripts passes over it.
//
// In localStorage the script is kept as sealed chunks, quib-session-0, -1, ..., each of about
// SealAt characters of lines (deflated where the browser can), and a tail under quib-session:
// a header "OWNER SEALED [REACHED]" and then the lines after the sealed chunks. REACHED is the
// program time (ms) the page had reached when it was last hidden or left: the next load catches
// up to there, not only to the last input. Every write is of one key,
// and the tail says which chunks are part of the session, so a load killed at any point leaves a
// whole session: at worst without its last lines.
'use strict';
(function(root) {
  var TailKey = 'quib-session';
  var ChunkKey = function(index) { return TailKey + '-' + index; };
  // Lines gathered in the tail before they are sealed into a chunk: the tail is written whole at
  // each input.
  var SealAt = 16384;
  // The characters the kept session may take in storage, of the about five million an origin has.
  // Deflated, that is about four hours of a pointer never at rest (an hour of it keeps 490 kB).
  var Limit = 2000000;
  // The longest script a link or a file may inflate to: a small link must not fill the memory.
  var MaxScript = 64 * 1024 * 1024;

  var Sentences = {
    link: 'This link holds no game Quib can play, so Quib starts afresh.',
    file: 'That file holds no game Quib can play, so Quib starts afresh.',
    kept: 'The game kept from the last visit could not be read, so Quib starts afresh.',
    long: 'This game has grown too long to keep: a reload will start afresh.',
    other: 'Quib was opened in another tab, which keeps the game from now on.',
    copied: 'The link to this game is copied: whoever opens it sees the game played, then plays on.',
    shown: 'The link to this game is below: whoever opens it sees the game played, then plays on.',
    playing: 'A shared game is playing: from where it was shared on, the game is yours.',
    skip: 'Skip to where it was shared',
    handed: 'The shared game is yours: play on.',
    update: 'A new version of Quib is ready.',
    reload: 'Reload',
  };

  var Alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

  function ToBase64Url(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i += 3) {
      var n = (bytes[i] << 16) | ((bytes[i + 1] || 0) << 8) | (bytes[i + 2] || 0);
      var left = bytes.length - i;
      out += Alphabet[n >> 18 & 63] + Alphabet[n >> 12 & 63] + (left > 1 ? Alphabet[n >> 6 & 63] : '') +
             (left > 2 ? Alphabet[n & 63] : '');
    }
    return out;
  }

  function FromBase64Url(text) {
    var digits = text.replace(/=+$/, '');
    if (!/^[A-Za-z0-9_-]*$/.test(digits) || digits.length % 4 === 1) throw new Error('not base64url');
    var bytes = new Uint8Array(Math.floor(digits.length * 3 / 4));
    var at = 0, bits = 0, count = 0;
    for (var i = 0; i < digits.length; ++i) {
      bits = (bits << 6) | Alphabet.indexOf(digits[i]);
      count += 6;
      if (count >= 8) {
        count -= 8;
        bytes[at++] = (bits >> count) & 255;
      }
    }
    return bytes;
  }

  function Compresses() { return typeof CompressionStream === 'function' && typeof DecompressionStream === 'function'; }

  // The bytes a stream gives, ended with an error past the limit.
  function ReadAll(stream, limit) {
    var reader = stream.getReader();
    var parts = [], total = 0;
    var Next = function() {
      return reader.read().then(function(step) {
        if (step.done) {
          var whole = new Uint8Array(total), at = 0;
          parts.forEach(function(part) { whole.set(part, at); at += part.length; });
          return whole;
        }
        total += step.value.length;
        if (total > limit) {
          reader.cancel().catch(function() {});
          throw new Error('longer than ' + limit + ' bytes');
        }
        parts.push(step.value);
        return Next();
      });
    };
    return Next();
  }

  function Deflate(text) {
    var bytes = new TextEncoder().encode(text);
    return ReadAll(new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw')), Infinity);
  }

  function Inflate(bytes, limit) {
    return ReadAll(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')), limit)
      .then(function(whole) { return new TextDecoder('utf-8', {fatal: true}).decode(whole); });
  }

  // A script from a link's text: the fragment alone, or a whole link pasted.
  function FromLinkText(text) {
    var hash = text.indexOf('#');
    var digits = hash < 0 ? text : text.slice(hash + 1);
    return Promise.resolve().then(function() {
      if (!Compresses()) throw new Error('this browser cannot inflate a link');
      return Inflate(FromBase64Url(digits), MaxScript);
    });
  }

  // Where a shared script was shared, in ms of program time: its last "# shared at" line; 0 if none.
  function SharedAt(script) {
    var found = script.match(/^# shared at (\d+(?:\.\d+)?)\r?$/mg);
    return found === null ? 0 : Number(found[found.length - 1].slice('# shared at '.length));
  }

  // A file's text is a script, or a link's text when it is one word: every line of a script has a space.
  function FromFileText(text) {
    var trimmed = text.trim();
    return /\s/.test(trimmed) || trimmed === '' ? Promise.resolve(text) : FromLinkText(trimmed);
  }

  // The kept session in a store (localStorage or anything with its methods).
  function Keeper(storage) {
    this.storage = storage;
    this.owner = Math.random().toString(36).slice(2, 10) || 'tab';
    this.sealed = 0;    // chunks of the session sealed in storage
    this.used = 0;      // their characters
    this.tail = '';     // the lines after them
    this.reached = null;  // how far the program had gone when the page was last hidden, as written
    this.sealing = false;
    this.stopped = null;
  }

  // The kept session's text, null if none is kept; an error if what is kept is not whole.
  Keeper.prototype.Read = function() {
    var tail = this.storage.getItem(TailKey);
    if (tail === null) return Promise.resolve(null);
    var header = /^(\S+) (\d+)(?: (\d+(?:\.\d+)?))?\n/.exec(tail);
    if (header === null) return Promise.reject(new Error('the kept session has no header'));
    var sealed = Number(header[2]);
    var chunks = [];
    for (var index = 0; index < sealed; ++index) {
      var chunk = this.storage.getItem(ChunkKey(index));
      if (chunk === null) return Promise.reject(new Error('chunk ' + index + ' of the kept session is missing'));
      chunks.push(chunk);
    }
    var self = this;
    return Promise.all(chunks.map(function(chunk) {
      if (chunk[0] === 'p') return chunk.slice(1);
      if (chunk[0] === 'z') return Inflate(FromBase64Url(chunk.slice(1)), MaxScript);
      throw new Error('a chunk of the kept session is of no known kind');
    })).then(function(texts) {
      self.sealed = sealed;
      self.used = chunks.reduce(function(sum, chunk) { return sum + chunk.length; }, 0);
      self.tail = tail.slice(header[0].length);
      self.reached = header[3] === undefined ? null : header[3];
      return texts.join('') + self.tail;
    });
  };

  // From now on this tab keeps the session: the one read, or none. Another tab that kept it
  // finds it taken at its next write.
  Keeper.prototype.Claim = function() {
    this.Write(true);
  };

  Keeper.prototype.Clear = function() {
    var keys = [];
    for (var i = 0; i < this.storage.length; ++i) {
      var key = this.storage.key(i);
      if (key === TailKey || key.indexOf(TailKey + '-') === 0) keys.push(key);
    }
    var storage = this.storage;
    keys.forEach(function(key) { storage.removeItem(key); });
    this.sealed = 0;
    this.used = 0;
    this.tail = '';
    this.reached = null;
  };

  Keeper.prototype.Append = function(line) {
    if (this.stopped !== null) return;
    this.tail += line + '\n';
  };

  // Whether another tab has claimed the session since.
  Keeper.prototype.Lost = function() {
    var tail = this.storage.getItem(TailKey);
    return tail !== null && tail.slice(0, this.owner.length + 1) !== this.owner + ' ';
  };

  // Writes the tail; seals it into a chunk once it is long. Stops keeping, and says why, when
  // another tab has taken over or the session has outgrown its room.
  Keeper.prototype.Write = function(claiming) {
    if (this.stopped !== null) return;
    if (!claiming && this.Lost()) return this.Stop('other');
    if (this.used + this.tail.length > Limit) return this.Stop('long');
    try {
      this.storage.setItem(TailKey, this.owner + ' ' + this.sealed + (this.reached === null ? '' : ' ' + this.reached) +
                                    '\n' + this.tail);
    } catch (error) {
      return this.Stop('long');
    }
    if (this.tail.length >= SealAt && !this.sealing) this.Seal();
  };

  Keeper.prototype.Seal = function() {
    var self = this;
    var text = this.tail;
    this.sealing = true;
    var sealed = Compresses() ? Deflate(text).then(function(bytes) { return 'z' + ToBase64Url(bytes); })
                              : Promise.resolve('p' + text);
    return sealed.then(function(chunk) {
      self.sealing = false;
      if (self.stopped !== null) return;
      if (self.Lost()) return self.Stop('other');
      if (self.used + chunk.length + self.tail.length - text.length > Limit) return self.Stop('long');
      try {
        // The chunk first, then the tail that names it: a load between the two finds the chunk
        // unnamed and the lines still in the tail.
        self.storage.setItem(ChunkKey(self.sealed), chunk);
      } catch (error) {
        return self.Stop('long');
      }
      self.sealed += 1;
      self.used += chunk.length;
      self.tail = self.tail.slice(text.length);
      self.Write();
    });
  };

  // Nothing more is kept. A session outgrown is cleared, so the next load starts afresh rather
  // than at a moment of the game long past; another tab's session is left to it.
  Keeper.prototype.Stop = function(why) {
    this.stopped = why;
    if (why === 'long') {
      try {
        this.Clear();
      } catch (error) {
        // Storage gone as well: nothing is kept either way.
      }
    }
    if (this.onStopped) this.onStopped(why);
  };

  // The page's session: what the program goes on from, and every line of it since.
  function Sessions(storage) {
    this.keeper = null;
    try {
      if (storage) {
        storage.getItem(TailKey);
        this.keeper = new Keeper(storage);
      }
    } catch (error) {
      // Storage refused (a private window, an embedding page's policy): nothing is kept.
    }
    this.lines = [];      // the session's script, line by line
    this.skip = 0;        // lines the program will log again as it replays the kept session
    this.source = null;   // where the session the program goes on from came from
    this.pending = false;
    this.onNotice = function() {};
    var self = this;
    if (this.keeper) this.keeper.onStopped = function(why) { self.onNotice(Sentences[why]); };
  }

  // The session to go on from, as the program takes it ({script, catchUp}), or null: a link's or
  // a file's (which replace the kept one, and leave the address), else the kept one.
  Sessions.prototype.Start = function(address, fetchFile) {
    var self = this;
    var url = new URL(address);
    var fragment = url.hash.slice(1);
    var file = url.searchParams.get('play');
    var shared = null;
    if (fragment !== '') {
      this.source = 'link';
      shared = FromLinkText(fragment);
    } else if (file !== null) {
      this.source = 'file';
      // Only a file beside the page: the address must not send the page anywhere else.
      shared = /^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(file) ? fetchFile(file).then(FromFileText)
                                                             : Promise.reject(new Error(file + ' is not a file beside the page'));
    }
    if (shared !== null) {
      // The rest of the query as it was written (URLSearchParams would write it anew).
      var rest = url.search.slice(1).split('&').filter(function(part) {
        return part !== '' && decodeURIComponent(part.split('=')[0]) !== 'play';
      });
      this.left = url.pathname + (rest.length > 0 ? '?' + rest.join('&') : '');
      return shared.then(function(script) {
        self.Fresh();
        return {script: script, catchUp: false, until: SharedAt(script)};
      }, function(error) {
        self.Refused(error.message);
        return null;
      });
    }
    if (this.keeper === null) return Promise.resolve(null);
    this.source = 'kept';
    return Promise.resolve().then(function() { return self.keeper.Read(); }).then(function(script) {
      if (script === null || script === '') {
        self.Fresh();
        return null;
      }
      self.lines = script.split('\n');
      self.lines.pop();
      self.skip = self.lines.length;
      self.keeper.Claim();
      return {script: script, catchUp: true, until: self.keeper.reached === null ? 0 : Number(self.keeper.reached)};
    }, function(error) {
      self.Refused(error.message);
      return null;
    });
  };

  // The address the page is to show once a link or a file has been read, or null.
  Sessions.prototype.Address = function() { return this.left || null; };

  Sessions.prototype.Fresh = function() {
    this.lines = [];
    this.skip = 0;
    if (this.keeper === null) return;
    try {
      this.keeper.Clear();
      this.keeper.Claim();
    } catch (error) {
      this.keeper = null;
    }
  };

  // The program has gone this far (ms of program time) as the page is hidden or left: kept at once,
  // for the next load to catch up to. Nothing is kept while a kept session is still replayed.
  Sessions.prototype.Reached = function(time) {
    if (this.keeper === null || this.skip > 0 || typeof time !== 'number' || !(time >= 0)) return;
    this.keeper.reached = time.toFixed(2);
    this.Flush();
  };

  // The session could not be read, by the page or by the program: one sentence, and afresh.
  Sessions.prototype.Refused = function(why) {
    console.warn('Quib: the ' + (this.source === 'kept' ? 'kept session' : this.source) + ' was refused: ' + why);
    this.onNotice(Sentences[this.source || 'link']);
    this.Fresh();
  };

  // A line of the session, as the program reads it; the lines of the kept session come again
  // first, as the program replays it.
  Sessions.prototype.Record = function(line) {
    if (this.skip > 0) {
      --this.skip;
      return;
    }
    this.lines.push(line);
    if (this.keeper === null) return;
    this.keeper.Append(line);
    // At each input, but once for the lines of one turn of the program.
    if (!this.pending) {
      this.pending = true;
      var self = this;
      setTimeout(function() { self.Flush(); }, 0);
    }
  };

  Sessions.prototype.Flush = function() {
    this.pending = false;
    if (this.keeper !== null && this.skip === 0) {
      try {
        this.keeper.Write();
      } catch (error) {
        this.keeper = null;
      }
    }
  };

  Sessions.prototype.Script = function() { return this.lines.join('\n') + '\n'; };

  // The link that plays this session to where it is shared (at, ms of program time), then hands it over.
  Sessions.prototype.Link = function(address, at) {
    var url = new URL(address);
    var language = url.searchParams.get('lang');
    url.search = language ? '?lang=' + encodeURIComponent(language) : '';
    var script = this.Script() + (typeof at === 'number' && at >= 0 ? '# shared at ' + at.toFixed(2) + '\n' : '');
    return Deflate(script).then(function(bytes) {
      url.hash = ToBase64Url(bytes);
      return url.href;
    });
  };

  // Forgets the kept session for good: nothing more of this one is kept.
  Sessions.prototype.Forget = function() {
    if (this.keeper === null) return;
    this.keeper.stopped = 'forgotten';
    try {
      this.keeper.Clear();
    } catch (error) {
      // Nothing is kept either way.
    }
  };

  var exported = {Sessions: Sessions, Keeper: Keeper, Sentences: Sentences, ToBase64Url: ToBase64Url,
                  FromBase64Url: FromBase64Url, FromLinkText: FromLinkText, FromFileText: FromFileText,
                  Compresses: Compresses, SharedAt: SharedAt, SealAt: SealAt, Limit: Limit};
  if (typeof module === 'object' && module.exports) module.exports = exported;
  else root.QuibSessions = exported;
})(this);
