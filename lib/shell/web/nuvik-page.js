// nuvik-page: the page's side of the web back ends, run before the program's
// own script in the page and in each of its workers. In the page it keeps the
// window's canvas, the console element, the timers and the sounds, turns DOM
// input into calls of the program's exported functions, puts the URL query's
// NUVIK_ settings into the environment and shows every failure in the console.
// In a worker it only passes a trap's stack on to the page.

// The stacks reports name functions from reach Main under the library's own.
Error.stackTraceLimit = 64;

if (Module['ENVIRONMENT_IS_PTHREAD']) {  // set by the worker's script before it loads this one
  // A trap or an error thrown on the program's thread: the page sees only its
  // message, so the stack, with the program's functions, is sent along.
  self.addEventListener('error', (event) => {
    const stack = event.error && event.error.stack ? String(event.error.stack) : '';
    postMessage({ cmd: 'onAbort', arg: { nuvikTrap: String(event.message), stack: stack } });
  });
} else {
  Module.nuvik = (() => {
    const SPECIAL_KEYS = {
      Escape: 256, Backspace: 257, Tab: 258, Enter: 259, Clear: 260, ArrowUp: 262,
      ArrowDown: 263, ArrowLeft: 264, ArrowRight: 265, Help: 266, Home: 267, PageUp: 268,
      PageDown: 269, Delete: 270, End: 271,
    };
    const ENTER_KEY = 261;
    const F1_KEY = 272;
    const SHIFT_DOWN = 1, CTRL_DOWN = 2, META_DOWN = 4, ALT_DOWN = 8;
    const START_OWN_LINE = 2;  // the byte an error report starts with
    const SCROLLBACK_LINES = 10000;

    const page = {
      firstFrameAt: 0,  // performance.now() when the window's first frame was drawn
      framesShown: 0,
      filesSaved: 0,  // the saves offered as downloads
      exitStatus: null,  // the run's status once it has ended
      failure: null,  // the text of the failure report, once one is shown
      failureStack: null,  // the browser's stack it was made from
    };

    function heap() {
      return new Uint8Array(wasmMemory.buffer);  // a fresh view: the memory may have grown
    }

    function modifiers(event) {
      return (event.shiftKey ? SHIFT_DOWN : 0) | (event.ctrlKey ? CTRL_DOWN : 0) |
             (event.metaKey ? META_DOWN : 0) | (event.altKey ? ALT_DOWN : 0);
    }

    // ---- The console element.
    const consoleView = (() => {
      const element = () => document.getElementById('nuvik-console');
      const decoders = { output: new TextDecoder('utf-8'), error: new TextDecoder('utf-8') };
      let pending = [];  // runs of bytes not shown yet: {stream, bytes}
      let flushQueued = false;
      let lastShown = '\n';
      let lineCount = 0;
      let typedSpan = null;  // the line being typed, in blue
      let finished = false;
      let ended = false;

      function scrollToEnd() {
        const view = element();
        view.scrollTop = view.scrollHeight;
      }

      function dropOldLines() {
        const view = element();
        while (lineCount > SCROLLBACK_LINES && view.firstChild) {
          const text = view.firstChild.textContent;
          lineCount -= (text.match(/\n/g) || []).length;
          view.removeChild(view.firstChild);
        }
      }

      // Text in a stream's colour at the end; a half-typed line is committed
      // by it: only what is typed after the output is sent.
      function show(text, className) {
        if (text === '') return;
        typedSpan = null;
        const view = element();
        const last = view.lastChild;
        if (last && last.className === className && last.dataset.open === '1') {
          last.textContent += text;
        } else {
          const span = document.createElement('span');
          span.className = className;
          span.dataset.open = '1';
          span.textContent = text;
          view.appendChild(span);
        }
        lineCount += (text.match(/\n/g) || []).length;
        lastShown = text[text.length - 1];
        dropOldLines();
        scrollToEnd();
      }

      function flush() {
        flushQueued = false;
        const runs = pending;
        pending = [];
        for (const run of runs) {
          let bytes = run.bytes;
          if (run.stream === 'error' && bytes[0] === START_OWN_LINE) {
            bytes = bytes.slice(1);
            if (lastShown !== '\n') show('\n', 'error');
          }
          show(decoders[run.stream].decode(new Uint8Array(bytes), { stream: true }),
               run.stream === 'error' ? 'error' : 'output');
        }
      }

      // One byte the program wrote on descriptor 1 or 2.
      function write(stream, byte) {
        if (byte === null || byte === undefined) return;
        const last = pending[pending.length - 1];
        if (last && last.stream === stream && !(stream === 'error' && byte === START_OWN_LINE)) {
          last.bytes.push(byte);
        } else {
          pending.push({ stream: stream, bytes: [byte] });
        }
        if (!flushQueued) {
          flushQueued = true;
          queueMicrotask(flush);
        }
      }

      function typedLine() {
        if (typedSpan === null) {
          flush();
          typedSpan = document.createElement('span');
          typedSpan.className = 'typed';
          element().appendChild(typedSpan);
        }
        return typedSpan;
      }

      function type(text) {
        typedLine().textContent += text;
        lastShown = text[text.length - 1];
        scrollToEnd();
      }

      function callWithText(fn, text) {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
        stringToUTF8(text, pointer, size);
        const result = fn(pointer);
        _free(pointer);
        return result;
      }

      function sendLine() {
        if (ended) return;
        const span = typedLine();
        const line = span.textContent + '\n';
        span.textContent = line;
        typedSpan = null;
        lastShown = '\n';
        lineCount++;
        const taken = callWithText(_nuvik_web_console_line, line);
        if (taken === 0) span.className = 'dropped';
      }

      function backspace() {
        if (typedSpan === null || typedSpan.textContent === '') return;
        const characters = Array.from(typedSpan.textContent);
        characters.pop();
        typedSpan.textContent = characters.join('');
      }

      function onKey(event) {
        if (event.ctrlKey && !event.altKey && event.key === 'd') {
          event.preventDefault();
          if ((typedSpan === null || typedSpan.textContent === '') && !ended) {
            _nuvik_web_console_end();
          }
          return;
        }
        if (event.ctrlKey || event.metaKey) return;  // the page's copy and its other shortcuts
        if (event.key === 'Enter') {
          event.preventDefault();
          sendLine();
        } else if (event.key === 'Backspace') {
          event.preventDefault();
          backspace();
        } else if (event.key.length === 1 || Array.from(event.key).length === 1) {
          event.preventDefault();
          type(event.key);
        }
      }

      // Pasted text is typed; each line end in it sends its line.
      function onPaste(event) {
        event.preventDefault();
        const text = (event.clipboardData || window.clipboardData).getData('text');
        const lines = text.replace(/\r\n?/g, '\n').split('\n');
        lines.forEach((line, index) => {
          if (line !== '') type(line);
          if (index < lines.length - 1) sendLine();
        });
      }

      function attach() {
        const view = element();
        view.addEventListener('keydown', onKey);
        view.addEventListener('paste', onPaste);
      }

      return {
        attach: attach,
        write: write,
        flush: flush,
        show: show,
        lineOpen: () => lastShown !== '\n',
        text: () => element().textContent,
        focus: () => element().focus(),
        setProps: (pointSize, width, height) => {
          const view = element();
          view.style.fontSize = pointSize + 'px';
          view.style.width = width + 'px';
          view.style.height = height + 'px';
        },
        programCompleted: () => {
          finished = true;
          element().focus();
        },
        end: () => {
          ended = true;
          element().classList.add('ended');
        },
        isFinished: () => finished,
      };
    })();

    // ---- The graphics window's canvas.
    const canvas = () => document.getElementById('nuvik-window');

    function showWindow(width, height) {
      const view = canvas();
      view.width = width;
      view.height = height;
      view.hidden = false;
      document.getElementById('nuvik-console').style.width = Math.max(width, 300) + 'px';
    }

    // The box of the window's image, RGBA rows `stride` pixels long at `pointer`.
    function showPixels(pointer, stride, x, y, width, height) {
      const context = canvas().getContext('2d');
      const image = context.createImageData(width, height);
      const memory = heap();
      const rowBytes = width * 4;
      for (let row = 0; row < height; row++) {
        const start = pointer + ((y + row) * stride + x) * 4;
        image.data.set(memory.subarray(start, start + rowBytes), row * rowBytes);
      }
      context.putImageData(image, x, y);
      page.framesShown++;
      if (page.firstFrameAt === 0) page.firstFrameAt = performance.now();
    }

    // ---- Files the program saves (its pictures), offered as downloads: one
    // link a name, the latest save's bytes behind it.
    const offered = new Map();  // name to the link's object URL

    function offerFile(name, pointer, size) {
      const bytes = heap().slice(pointer, pointer + size);  // out of the shared memory
      const files = document.getElementById('nuvik-files');
      let link = [...files.querySelectorAll('a')].find((a) => a.download === name);
      if (link === undefined) {
        link = document.createElement('a');
        link.download = name;
        link.textContent = name;
        files.appendChild(link);
      } else {
        URL.revokeObjectURL(offered.get(name));
      }
      const url = URL.createObjectURL(new Blob([bytes]));
      offered.set(name, url);
      link.href = url;
      files.hidden = false;
      page.filesSaved++;
    }

    function setTitle(title) {
      document.title = title;
      document.getElementById('nuvik-title').textContent = title;
    }

    // The browser also sends a move, without any movement, when what lies
    // under the pointer changes: it would break a click in two.
    let lastPixel = null;

    function onMouse(kind, event) {
      const view = canvas();
      const x = Math.floor(event.offsetX), y = Math.floor(event.offsetY);
      if (x < 0 || y < 0 || x >= view.width || y >= view.height) return;
      if (kind === 5 && lastPixel !== null && lastPixel[0] === x && lastPixel[1] === y) return;
      lastPixel = [x, y];
      if (kind === 1) view.focus();
      if (kind === 5 && event.buttons !== 0) kind = 6;
      _nuvik_web_mouse(kind, x, y, modifiers(event));
    }

    // A key's number whatever it types: its code's name hashed (FNV-1a).
    function physicalKey(event) {
      let hash = 2166136261;
      for (const character of event.code || event.key) {
        hash = Math.imul(hash ^ character.charCodeAt(0), 16777619) >>> 0;
      }
      return hash >>> 0;
    }

    function onKey(pressed, event) {
      if (event.ctrlKey || event.metaKey) {
        if (!pressed) return;
      }
      let key = SPECIAL_KEYS[event.key] || 0;
      if (event.key === 'Enter' && event.code === 'NumpadEnter') key = ENTER_KEY;
      const f = /^F([1-9]|1[0-5])$/.exec(event.key);
      if (f) key = F1_KEY + Number(f[1]) - 1;
      let typesCharacter = false;
      if (key === 0 && event.key.length === 1 && event.key.charCodeAt(0) <= 255) {
        key = event.key.charCodeAt(0);
        typesCharacter = true;
      }
      event.preventDefault();
      _nuvik_web_key(pressed ? 1 : 0, key, typesCharacter ? 1 : 0, physicalKey(event),
                     event.repeat ? 1 : 0, modifiers(event));
    }

    // ---- Interval timers.
    const timers = new Map();

    function startTimer(id, milliseconds) {
      if (milliseconds > 0) {
        const interval = Math.max(1, Math.round(milliseconds));
        timers.set(id, { handle: setInterval(() => _nuvik_web_timer_ticked(id), interval),
                         repeats: true });
      } else {
        // A timer without an interval fires once.
        timers.set(id, { handle: setTimeout(() => { timers.delete(id); _nuvik_web_timer_ticked(id); }, 0),
                         repeats: false });
      }
    }

    function stopTimer(id) {
      const timer = timers.get(id);
      if (!timer) return;
      timers.delete(id);
      if (timer.repeats) clearInterval(timer.handle); else clearTimeout(timer.handle);
    }

    // ---- Sounds. A page may not start its audio before the user's first
    // gesture: until then, and without an audio output, a sound plays
    // silently for its length.
    const STARTED = 0, ENDED = 1, UNDECODABLE = 2;
    let audio = null;
    const playing = new Map();

    function audioContext() {
      if (audio === null) audio = new (window.AudioContext || window.webkitAudioContext)();
      return audio;
    }

    function playSound(token, path) {
      let bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        _nuvik_web_sound_ended(token, UNDECODABLE);
        return;
      }
      const context = audioContext();
      context.decodeAudioData(bytes.slice().buffer).then((buffer) => {
        _nuvik_web_sound_ended(token, STARTED);
        const ended = () => {
          if (!playing.delete(token)) return;
          _nuvik_web_sound_ended(token, ENDED);
        };
        if (context.state === 'running') {
          const source = context.createBufferSource();
          source.buffer = buffer;
          source.connect(context.destination);
          source.onended = ended;
          source.start();
          playing.set(token, () => source.stop());
        } else {
          const timer = setTimeout(ended, buffer.duration * 1000);
          playing.set(token, () => clearTimeout(timer));
        }
      }, () => _nuvik_web_sound_ended(token, UNDECODABLE));
    }

    function stopSound(token) {
      const stop = playing.get(token);
      if (!stop) return;
      playing.delete(token);
      stop();
    }

    // ---- Failures: a trap, an abort or an error the runtime throws reaches the
    // console with its message and the program's functions, once.
    function programFrames(stack) {
      const lines = [];
      for (const line of String(stack || '').split('\n')) {
        const match = /^\s*at (.+?) \((?:wasm:\/\/|.*wasm-function)/.exec(line);
        if (!match) continue;
        const name = match[1].replace(/^\$/, '');
        if (/^(__|_emscripten|emscripten_|std::__2::|abort|dlmalloc)/.test(name)) continue;
        lines.push('  ' + name + '\n');
        if (/^Main\(\)$/.test(name) || name === 'Main') break;
      }
      return lines.join('');
    }

    function reportFailure(message, stack) {
      if (page.failure !== null || page.exitStatus !== null) return;
      consoleView.flush();
      const text = 'Error: the program crashed: ' + String(message).replace(/^Uncaught /, '') +
                   '\n' + programFrames(stack);
      page.failure = text;
      page.failureStack = String(stack || '');
      if (consoleView.lineOpen()) consoleView.show('\n', 'error');
      consoleView.show(text, 'error');
      consoleView.show('\n\n[Program crashed -- Hit RETURN to exit] ', 'output');
      consoleView.end();
    }

    function attach() {
      consoleView.attach();
      const view = canvas();
      view.addEventListener('mousedown', (e) => onMouse(1, e));
      view.addEventListener('mouseup', (e) => onMouse(2, e));
      view.addEventListener('mousemove', (e) => onMouse(5, e));
      view.addEventListener('keydown', (e) => onKey(true, e));
      view.addEventListener('keyup', (e) => onKey(false, e));
      view.addEventListener('blur', () => _nuvik_web_focus_lost());
      const resumeAudio = () => { if (audio !== null && audio.state !== 'running') audio.resume(); };
      document.addEventListener('mousedown', resumeAudio);
      document.addEventListener('keydown', resumeAudio);
    }

    return {
      page: page,
      console: consoleView,
      showWindow: showWindow,
      showPixels: showPixels,
      setTitle: setTitle,
      offerFile: offerFile,
      startTimer: startTimer,
      stopTimer: stopTimer,
      playSound: playSound,
      stopSound: stopSound,
      reportFailure: reportFailure,
      attach: attach,
    };
  })();

  // The desktop's run settings, from the URL query: ?NUVIK_SEED=4&NUVIK_PAUSE_SCALE=0.
  Module.preRun = [].concat(Module.preRun || [], () => {
    new URLSearchParams(location.search).forEach((value, name) => {
      if (/^NUVIK_[A-Z_]+$/.test(name)) ENV[name] = value;
    });
  });
  Module.stdin = () => null;  // C's stdin is at its end: std::cin reads the console's lines
  Module.stdout = (byte) => Module.nuvik.console.write('output', byte);
  Module.stderr = (byte) => Module.nuvik.console.write('error', byte);
  Module.printErr = (text) => console.warn(text);
  Module.onAbort = (what) => {
    if (what && what.nuvikTrap !== undefined) {
      Module.nuvik.reportFailure(what.nuvikTrap, what.stack);
    } else {
      Module.nuvik.reportFailure(what, new Error().stack);
    }
  };
  Module.onExit = (status) => {
    Module.nuvik.console.flush();
    Module.nuvik.page.exitStatus = status;
    Module.nuvik.console.end();
  };
  // The worker's error, rethrown here, carries the message of the program's.
  window.addEventListener('error', (event) => {
    const error = event.error && event.error.message !== undefined ? event.error : event;
    Module.nuvik.reportFailure(error.message, error.stack);
  });
  window.addEventListener('unhandledrejection', (event) => {
    Module.nuvik.reportFailure(event.reason, event.reason && event.reason.stack);
  });
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', () => Module.nuvik.attach());
  } else {
    Module.nuvik.attach();
  }
}
