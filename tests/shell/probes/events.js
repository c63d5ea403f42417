// Page script for the window test of the core's events: listens to "burst", has the probe's
// core emit window.__TIVRA_PROBE__.count of them from a worker thread, and reports on the
// console as "PROBE <event> <value>": "received" with how many arrived and the first place
// where an index is not the one expected (-1: none), "after" with how many had arrived once
// the listener was removed and another burst was emitted.
(() => {
  const { count } = window.__TIVRA_PROBE__;
  const report = (event, value = "") => console.log(`PROBE ${event} ${value}`);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  const start = async () => {
    const got = [];
    const unlisten = window.__TIVRA_LISTEN__("burst", (payload) => got.push(payload.index));
    await window.__TIVRA_IPC__("probe_emit", { name: "burst", count });
    for (let waited = 0; got.length < count && waited < 60_000; waited += 50) await sleep(50);
    const wrong = got.findIndex((index, i) => index !== i);
    report("received", JSON.stringify({ count: got.length, wrong }));

    unlisten();
    await window.__TIVRA_IPC__("probe_emit", { name: "burst", count: 5 });
    await sleep(1000);
    report("after", got.length);
  };
  addEventListener("DOMContentLoaded", () => {
    start().catch((e) => report("failed", String(e)));
  });
})();
