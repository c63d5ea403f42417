// Page script for the seek benchmark in the real window: plays the file named by
// window.__TIVRA_PROBE__.videoPath through the stream server and seeks to each of its `times`,
// then reports "PROBE seeks {times: [ms…]}" (or {error}).
(() => {
  const { videoPath, times } = window.__TIVRA_PROBE__;
  const report = (value) => console.log(`PROBE seeks ${JSON.stringify(value)}`);
  const frameReady = (v) =>
    new Promise((resolve) => {
      if (v.requestVideoFrameCallback) v.requestVideoFrameCallback(() => resolve());
      else requestAnimationFrame(() => resolve());
    });
  const run = async () => {
    const url = await window.__TIVRA_IPC__("get_video_stream_url", { path: videoPath });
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
    const measured = [];
    for (const t of times) {
      const began = performance.now();
      await new Promise((resolve) => {
        v.addEventListener("seeked", resolve, { once: true });
        v.currentTime = t;
      });
      if (v.readyState < 2) await frameReady(v);
      measured.push(performance.now() - began);
    }
    report({ times: measured });
  };
  const begin = () => run().catch((e) => report({ error: String(e) }));
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", begin);
  else begin();
})();
