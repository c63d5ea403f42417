import { describe, expect, it } from "vitest";
import { colorChannels, colorOfChannels, secondsText } from "./timeline";
import { escapeXml, writeTimelineXml } from "./xmlWriter";

describe("escapeXml", () => {
  it.each([
    ["plain", "plain"],
    [`Tom & "Jerry" <b>'s`, "Tom &amp; &quot;Jerry&quot; &lt;b&gt;&apos;s"],
    ["goal ⚽ 🎯", "goal ⚽ 🎯"],
    ["هدف رائع", "هدف رائع"],
    // Control characters, lone surrogates and U+FFFE/U+FFFF cannot appear in XML 1.0.
    ["a\u0000b\u0001c\u001Fd\u007Fe", "abcd\u007Fe"],
    ["x\uD800y\uDC00z\uFFFE\uFFFF", "xyz"],
    ["tab\tline\nreturn\r", "tab\tline\nreturn&#13;"],
  ])("%j → %j", (input, escaped) => {
    expect(escapeXml(input)).toBe(escaped);
  });
});

describe("writeTimelineXml", () => {
  it("writes the instances, labels, notes and coloured rows in the field's shape", () => {
    const xml = writeTimelineXml({
      instances: [
        {
          code: "Attack",
          start: 352.84,
          end: 370.84,
          note: "great run on the left",
          labels: [
            { group: "Outcome", text: "Goal" },
            { group: null, text: "counter" },
          ],
        },
        { code: "Corner", start: 0.0004, end: 1.0006, note: "", labels: [] },
      ],
      rows: [
        { code: "Attack", sortOrder: 1, color: "#FF0000" },
        { code: "Corner", sortOrder: 2, color: null },
      ],
    });
    expect(xml).toBe(
      [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<file>",
        "  <ALL_INSTANCES>",
        "    <instance>",
        "      <ID>1</ID>",
        "      <start>352.84</start>",
        "      <end>370.84</end>",
        "      <code>Attack</code>",
        "      <label><group>Outcome</group><text>Goal</text></label>",
        "      <label><text>counter</text></label>",
        "      <free_text>great run on the left</free_text>",
        "    </instance>",
        "    <instance>",
        "      <ID>2</ID>",
        "      <start>0</start>",
        "      <end>1.001</end>",
        "      <code>Corner</code>",
        "    </instance>",
        "  </ALL_INSTANCES>",
        "  <ROWS>",
        "    <row><sort_order>1</sort_order><code>Attack</code><R>65535</R><G>0</G><B>0</B></row>",
        "    <row><sort_order>2</sort_order><code>Corner</code></row>",
        "  </ROWS>",
        "</file>",
        "",
      ].join("\n"),
    );
  });

  it("leaves out the rows when no type is named", () => {
    expect(writeTimelineXml({ instances: [], rows: [] })).not.toContain("ROWS");
  });
});

describe("colours and times", () => {
  it.each([
    ["#FF0000", [65535, 0, 0]],
    ["#3B82F6", [0x3b * 257, 0x82 * 257, 0xf6 * 257]],
    ["#000000", [0, 0, 0]],
  ] as [string, [number, number, number]][])(
    "%s travels as 16-bit channels and back",
    (color, channels) => {
      expect(colorChannels(color)).toEqual(channels);
      expect(colorOfChannels(...channels)).toBe(color);
    },
  );

  it("rounds other tools' 16-bit values to the nearest 8-bit one and refuses impossible ones", () => {
    expect(colorOfChannels(65000, 128, 32896)).toBe("#FD0080");
    expect(colorOfChannels(65536, 0, 0)).toBeNull();
    expect(colorOfChannels(-1, 0, 0)).toBeNull();
    expect(colorOfChannels(1.5, 0, 0)).toBeNull();
  });

  it.each([
    [352.84, "352.84"],
    [0.001, "0.001"],
    [75.3, "75.3"],
    [1.0005, "1.001"],
    [12, "12"],
    [3599.9994, "3599.999"],
  ])("%d s is written %s", (seconds, text) => {
    expect(secondsText(seconds)).toBe(text);
  });
});
