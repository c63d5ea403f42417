// Page script for the window test: plays the video named by window.__TIVRA_PROBE__.videoPath
// through its stream URL in a <video> over the page, seeks near its end, and reports each
// step on the console as "PROBE <event> <value>".
(() => {
  const { videoPath, seekTo } = window.__TIVRA_PROBE__;
  const report = (event, value = "") => console.log(`PROBE ${event} ${value}`);

  const start = async () => {
    const url = await window.__TIVRA_IPC__("get_video_stream_url", { path: videoPath });
    const video = document.createElement("video");
    video.muted = true;
    video.style.cssText = "position:fixed;right:16px;bottom:16px;width:480px;z-index:9999";
    document.body.append(video);

    let sought = false;
    let lastTime = -1;
    let lastMove = Date.now();
    video.addEventListener("playing", () => {
      lastMove = Date.now();
    });
    video.addEventListener("loadedmetadata", () => report("loadedmetadata", video.duration));
    video.addEventListener("error", () => report("error", video.error?.code));
    video.addEventListener("seeked", () => report("seeked", video.currentTime.toFixed(2)));
    video.addEventListener("timeupdate", () => {
      if (video.currentTime === lastTime) return;
      lastTime = video.currentTime;
      lastMove = Date.now();
      report("time", video.currentTime.toFixed(2));
      if (!sought && video.currentTime > 1) {
        sought = true;
        video.currentTime = seekTo;
      }
    });
    // Under a virtual display playback now and then stalls with time standing still, also
    // while it waits for data after the seek; a pause and play sets it going again.
    setInterval(() => {
      if (!video.paused && !video.ended && Date.now() - lastMove > 1500) {
        report("restart", video.currentTime.toFixed(2));
        lastMove = Date.now();
        video.pause();
        video.play().catch(() => {});
      }
    }, 500);

    video.src = url;
    video.play().catch((e) => report("play-refused", String(e)));
  };

  const begin = () => start().catch((e) => report("failed", String(e)));
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", begin);
  } else {
    begin();
  }
})();
