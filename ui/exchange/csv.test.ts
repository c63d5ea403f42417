import { describe, expect, it } from "vitest";
import { CSV_HEADER, clockText, csvField, labelsText, writeCsv } from "./csv";

// A reader of RFC 4180 text, as a spreadsheet reads it: quoted fields may hold commas, quotes
// (doubled) and line breaks; records end in CR LF.
function parseCsv(text: string): string[][] {
  const records: string[][] = [];
  let record: string[] = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i++;
      } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") {
      record.push(field);
      field = "";
    } else if (c === "\r" && text[i + 1] === "\n") {
      record.push(field);
      records.push(record);
      record = [];
      field = "";
      i++;
    } else field += c;
  }
  expect(field).toBe("");
  expect(record).toEqual([]);
  return records;
}

describe("writeCsv", () => {
  const tricky = [
    'He said "go", then left',
    "line one\nline two",
    "comma, and ; semicolon",
    "emoji 🎯 and هدف",
    "=SUM(A1)",
    "",
  ];

  it("reads back field for field, with a header, UTF-8 mark and CR LF ends", () => {
    const text = writeCsv(
      tricky.map((note, i) => ({
        videoName: i === 0 ? "Final, 2nd half" : "Derby",
        typeName: i === 1 ? 'Say "hi"' : "Attack",
        start: 75.3,
        end: 3725.0015,
        note,
        labels:
          i === 2
            ? [
                { group: "Outcome", text: "Goal" },
                { group: null, text: "counter" },
              ]
            : [],
      })),
    );
    expect(text.startsWith("\uFEFFVideo,Clip type,")).toBe(true);
    const rows = parseCsv(text.slice(1));
    expect(rows[0]).toEqual(CSV_HEADER);
    // A note that a spreadsheet would run as a formula comes back as text.
    expect(rows.slice(1).map((row) => row[8])).toEqual(
      tricky.map((note) => (note.startsWith("=") ? `'${note}` : note)),
    );
    expect(rows[1].slice(0, 8)).toEqual([
      "Final, 2nd half",
      "Attack",
      "75.3",
      "3725.002",
      "3649.702",
      "0:01:15.300",
      "1:02:05.002",
      "1:00:49.702",
    ]);
    expect(rows[2][1]).toBe('Say "hi"');
    expect(rows[3][9]).toBe("Outcome: Goal; counter");
    expect(rows.every((row) => row.length === CSV_HEADER.length)).toBe(true);
  });

  it("guards the text columns only: times before zero stay numbers", () => {
    const text = writeCsv([
      {
        videoName: "=cmd",
        typeName: "+Attack",
        start: -1.5,
        end: 2,
        note: "-1",
        labels: [{ group: null, text: "@here" }],
      },
    ]);
    expect(text.split("\r\n")[1]).toBe(
      `"'=cmd","'+Attack",-1.5,2,3.5,-0:00:01.500,0:00:02.000,0:00:03.500,"'-1","'@here"`,
    );
  });

  it.each([
    ["plain", "plain"],
    ["a,b", '"a,b"'],
    ['say "x"', '"say ""x"""'],
    ["a\r\nb", '"a\r\nb"'],
  ])("field %j → %j", (text, field) => {
    expect(csvField(text)).toBe(field);
  });

  it.each([
    [0, "0:00:00.000"],
    [0.001, "0:00:00.001"],
    [59.9996, "0:01:00.000"],
    [3600, "1:00:00.000"],
    [36000.5, "10:00:00.500"],
  ])("%d s reads %s", (seconds, text) => {
    expect(clockText(seconds)).toBe(text);
  });

  it("writes labels without a group as their text", () => {
    expect(labelsText([{ group: null, text: "a" }])).toBe("a");
  });
});
