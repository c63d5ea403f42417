// Page script for the window test of the transport: stores a clip type and the video named by
// window.__TIVRA_PROBE__.videoPath, opens its analysis page, and reports on the console as
// "PROBE <event> <value>": "ready" with the player's duration, "seeked" with its time after
// each seek, "rate" with its speed and whether the pitch is kept, "time" while it plays.
(() => {
  const { videoPath } = window.__TIVRA_PROBE__;
  const { report, until, database, addClipTypes, addVideo, openAnalysis, run } = window.__probe;

  run(async () => {
    const { execute } = await database(["videos", "clip_types"]);
    await addClipTypes(execute, ["Tackle"]);
    await addVideo(execute, "Derby", videoPath);

    const player = await openAnalysis();
    player.addEventListener("seeked", () => report("seeked", player.currentTime.toFixed(4)));
    player.addEventListener("ratechange", () => {
      const pitch = player.preservesPitch ?? player.webkitPreservesPitch;
      report("rate", `${player.playbackRate} ${pitch}`);
    });
    player.addEventListener("timeupdate", () => report("time", player.currentTime.toFixed(2)));
    // The transport's own time text, once the frame rate is known.
    await until(() => document.querySelector('[data-testid="transport-time"]'));
    // Whether the web view's own controls are on the player beside the transport.
    report("controls", player.hasAttribute("controls"));
    report("ready", player.duration);
  });
})();
