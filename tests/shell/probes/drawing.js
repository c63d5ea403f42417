// Page script for the window test of drawing: stores a clip type, the video named by
// window.__TIVRA_PROBE__.videoPath and a clip over the whole of it, opens its analysis
// page and reports on the console as "PROBE <event> <value>": "ready" once the paused picture
// offers Draw, "canvas" with the drawing layer's box in the page once the drawing bar opens,
// "shapes" with the number of shapes the layer paints whenever it changes, "stored" with the
// stored drawings once the bar closes with "play", the middle of the clip card's Play button,
// and "hold" with whether the picture holds (and the
// player's time) whenever that changes.
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const { report, until, database, addClipTypes, addVideo, openAnalysis, run } = window.__probe;

  run(async () => {
    const { execute, select } = await database(["videos", "clip_types", "clips"]);
    await addClipTypes(execute, ["Counter"]);
    await addVideo(execute, "Derby", videoPath);
    await execute(
      "INSERT INTO clips (id, video_id, clip_type_id, start, end, note, created_at) VALUES ('c1', 'v1', 1, 0, 8, '', datetime('now'))",
    );
    const player = await openAnalysis();
    for (const type of ["play", "seeked", "pause"]) {
      player.addEventListener(type, () =>
        report("player", `${type} ${player.currentTime.toFixed(2)}`),
      );
    }
    const canvas = () => document.querySelector('[data-testid="drawing-canvas"]');
    let shapes = null;
    let hold = null;
    setInterval(() => {
      const now = canvas()?.getAttribute("data-shapes") ?? null;
      if (now !== shapes) {
        shapes = now;
        report("shapes", shapes);
      }
      const held = document.querySelector('[data-testid="transport-hold"]') !== null;
      if (held !== hold) {
        hold = held;
        report("hold", `${hold} ${player.currentTime.toFixed(2)}`);
      }
    }, 30);
    await until(() => document.querySelector('[data-testid="draw-button"]'));
    report("ready", player.duration);

    await until(() => document.querySelector('[data-testid="drawing-bar"]'));
    const box = canvas().getBoundingClientRect();
    report("canvas", JSON.stringify({ x: box.left, y: box.top, w: box.width, h: box.height }));
    await until(() => !document.querySelector('[data-testid="drawing-bar"]'));
    for (let tries = 0; tries < 100; tries++) {
      const rows = await select("SELECT clip_id, at_seconds, hold_seconds FROM clip_drawings");
      if (rows.length > 0) {
        report("stored", JSON.stringify(rows));
        // The card marks its drawing first, which moves its buttons.
        await until(() => document.querySelector('[data-testid="drawing-mark"]'));
        await new Promise((resolve) => requestAnimationFrame(resolve));
        const play = document.querySelector('[data-testid="clip-card"] .an-card-play');
        const b = play.getBoundingClientRect();
        report("play", JSON.stringify({ x: b.left + b.width / 2, y: b.top + b.height / 2 }));
        return;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    report("failed", "no drawing stored");
  });
})();
