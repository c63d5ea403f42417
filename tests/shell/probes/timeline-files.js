// Page script for the window test of the timeline files, run after the bundle that defines
// TivraExchange: reads each text of window.__TIVRA_PROBE__.files with WebKit's XML parser, writes
// and reads back a tricky timeline, and asks the core for a file no dialog answered. Reports
// on the console as "PROBE <event> <json>": "read" with the name, the answer and the time
// taken; "roundtrip" with what came back; "unchosen" with the core's answer.
(() => {
  const { files, path } = window.__TIVRA_PROBE__;
  const report = (event, value) => console.log(`PROBE ${event} ${JSON.stringify(value)}`);

  const start = async () => {
    for (const [name, text] of Object.entries(files)) {
      report("reading", name);
      const started = performance.now();
      const result = TivraExchange.readTimelineXml(text);
      report("read", { name, result, ms: performance.now() - started });
    }
    const timeline = {
      instances: [
        {
          code: 'Tom & "Jerry" <b>',
          start: 0.001,
          end: 3599.999,
          note: "هجمة 🎯\nline two",
          labels: [{ group: "Outcome", text: "Goal" }],
        },
      ],
      rows: [{ code: 'Tom & "Jerry" <b>', sortOrder: 1, color: "#3B82F6" }],
    };
    report("roundtrip", TivraExchange.readTimelineXml(TivraExchange.writeTimelineXml(timeline)));
    try {
      report("unchosen", { value: await window.__TIVRA_IPC__("read_text_file", { path }) });
    } catch (error) {
      report("unchosen", { error: String(error?.message ?? error) });
    }
  };
  addEventListener("DOMContentLoaded", () => {
    start().catch((e) => report("failed", String(e)));
  });
})();
