// Page script for the window test of closing during playback: stores the video named by
// window.__TIVRA_PROBE__.videoPath, opens its analysis page, plays it and reports "ready"
// once its time has moved on by a second.
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const { report, until, database, addVideo, openAnalysis, run } = window.__probe;

  run(async () => {
    const { execute } = await database(["videos", "clip_types"]);
    await addVideo(execute, "Derby", videoPath);
    const player = await openAnalysis();
    player.play().catch((e) => report("failed", `play: ${e}`));
    // Under a virtual display playback now and then stands still; a pause and play restarts it.
    let last = player.currentTime;
    const watchdog = setInterval(() => {
      if (!player.paused && player.currentTime === last) {
        player.pause();
        player.play().catch(() => {});
      }
      last = player.currentTime;
    }, 1500);
    await until(() => player.currentTime > 1);
    clearInterval(watchdog);
    report("ready", player.currentTime.toFixed(2));
  });
})();
