// Page script for the window test of fast-seek copies: stores the video named by
// window.__TIVRA_PROBE__.videoPath, opens its analysis page and waits until the player shows
// the video's copy. Then for each of `times` (and last for one frame back with the transport's
// button) it seeks, waits until the new frame is shown, and reports "PROBE frame {i, t, time,
// took, x, y}" with the middle of the picture on the page; it goes on once the test has looked
// (the file `seen-<i>` in `markers` exists).
(() => {
  const { videoPath, times, markers } = window.__TIVRA_PROBE__;
  const {
    report,
    call,
    sleep,
    until,
    untilWithin,
    database,
    addClipTypes,
    addVideo,
    openAnalysis,
    run,
  } = window.__probe;

  // Answers once the player has shown a new frame (or after 3 s).
  const nextFrame = (player) =>
    Promise.race([
      new Promise((resolve) => player.requestVideoFrameCallback(() => resolve())),
      sleep(3000),
    ]);
  const seekWith = async (player, seek) => {
    const shown = nextFrame(player);
    const seeked = new Promise((resolve) =>
      player.addEventListener("seeked", resolve, { once: true }),
    );
    const began = performance.now();
    seek();
    await seeked;
    const took = performance.now() - began;
    await shown;
    return took;
  };
  const lookedAt = async (i) => {
    for (;;) {
      if (await call("file_exists", { path: `${markers}/seen-${i}` })) return;
      await sleep(50);
    }
  };

  run(async () => {
    const { execute } = await database(["videos", "clip_types"]);
    await addClipTypes(execute, ["Tackle"]);
    await addVideo(execute, "Derby", videoPath);
    const player = await openAnalysis();
    await untilWithin(
      "the fast-seek copy in the player",
      () => decodeURIComponent(player.getAttribute("src") ?? "").includes("/seek-copies/"),
      120_000,
    );
    await until(() => player.readyState >= 2 && !player.seeking);
    player.pause();
    const seeks = [
      ...times.map((t) => () => {
        player.currentTime = t;
      }),
      () => document.querySelector('[data-testid="transport-frame-back"]').click(),
    ];
    for (const [i, seek] of seeks.entries()) {
      const took = await seekWith(player, seek);
      const box = player.getBoundingClientRect();
      const x = Math.round(box.left + box.width / 2);
      const y = Math.round(box.top + box.height / 2);
      report(
        "frame",
        JSON.stringify({ i, t: times[i] ?? null, time: player.currentTime, took, x, y }),
      );
      await lookedAt(i);
    }
    report("done", "ok");
  });
})();
