// Page script for the seek benchmark in the real window: opens the file named by
// window.__TIVRA_PROBE__.videoPath and its fast-seek copy `copyPath` through the stream server,
// seeks each to every one of `times` and one frame back from there (the two players take
// turns), then drags a play head over the copy for 3 s: the target moves on every frame, and
// each seek waits until the last one has shown its picture (as the pages' play head does).
// Reports "PROBE seeks {original: {seeks, backs}, copy: {seeks, backs}, drag: {ms, pictures}}"
// in milliseconds, or {error}.
(() => {
  const { videoPath, copyPath, times, rate } = window.__TIVRA_PROBE__;
  const report = (value) => console.log(`PROBE seeks ${JSON.stringify(value)}`);
  const frameReady = (v) =>
    new Promise((resolve) => {
      if (v.requestVideoFrameCallback) v.requestVideoFrameCallback(() => resolve());
      else requestAnimationFrame(() => resolve());
    });
  const open = async (path) => {
    const url = await window.__TIVRA_IPC__("get_video_stream_url", { path });
    const v = document.createElement("video");
    v.muted = true;
    v.preload = "auto";
    v.width = 480;
    document.body.appendChild(v);
    await new Promise((resolve, reject) => {
      v.addEventListener("loadeddata", resolve, { once: true });
      v.addEventListener("error", () => reject(String(v.error?.message)), { once: true });
      v.src = url;
    });
    return v;
  };
  const seekOnce = async (v, t) => {
    const began = performance.now();
    await new Promise((resolve) => {
      v.addEventListener("seeked", resolve, { once: true });
      v.currentTime = t;
    });
    if (v.readyState < 2) await frameReady(v);
    return performance.now() - began;
  };
  const frameBack = (t) => Math.max(0, Math.floor(t * rate + 1e-6) - 1) / rate;

  // Drags over `v` for `ms`: the target moves 0.1 s of video on every frame.
  const drag = (v, from, ms) =>
    new Promise((resolve) => {
      let target = from;
      let busy = false;
      let waiting = false;
      let pictures = 0;
      const began = performance.now();
      const go = () => {
        busy = true;
        waiting = false;
        v.currentTime = target;
      };
      v.addEventListener("seeked", () => {
        pictures += 1;
        requestAnimationFrame(() => {
          busy = false;
          if (waiting) go();
        });
      });
      const tick = () => {
        const elapsed = performance.now() - began;
        if (elapsed >= ms) {
          resolve({ ms: elapsed, pictures });
          return;
        }
        target += 0.1;
        if (busy) waiting = true;
        else go();
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });

  const run = async () => {
    const players = { original: await open(videoPath), copy: await open(copyPath) };
    const names = Object.keys(players);
    // A few seeks each to warm them up, not counted.
    for (const t of [11.1, 222.2, 333.3, 444.4, 55.5]) {
      for (const name of names) await seekOnce(players[name], t);
    }
    const figures = Object.fromEntries(names.map((n) => [n, { seeks: [], backs: [] }]));
    let turn = 0;
    for (const t of times) {
      const order = turn++ % 2 ? [...names].reverse() : names;
      for (const name of order) {
        figures[name].seeks.push(await seekOnce(players[name], t));
        figures[name].backs.push(await seekOnce(players[name], frameBack(t)));
      }
    }
    players.original.pause();
    const dragged = await drag(players.copy, 120, 3000);
    report({ ...figures, drag: dragged });
  };
  const begin = () => run().catch((e) => report({ error: String(e) }));
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", begin);
  else begin();
})();
