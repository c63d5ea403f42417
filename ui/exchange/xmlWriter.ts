// Writes a timeline as the field's XML exchange file: UTF-8, well-formed for any name or
// note. Markup characters are escaped and characters XML 1.0 forbids are dropped.
import { colorChannels, type ExchangeTimeline, secondsText } from "./timeline";

// Characters XML 1.0 allows: tab, line feed, carriage return, U+0020–U+D7FF, U+E000–U+FFFD
// and U+10000–U+10FFFF. Anything else (other control characters, lone surrogates, U+FFFE,
// U+FFFF) cannot appear in a well-formed file, not even as a character reference.
function allowed(code: number): boolean {
  return (
    code === 0x9 ||
    code === 0xa ||
    code === 0xd ||
    (code >= 0x20 && code <= 0xd7ff) ||
    (code >= 0xe000 && code <= 0xfffd) ||
    (code >= 0x10000 && code <= 0x10ffff)
  );
}

const ESCAPES: Record<string, string> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
  "'": "&apos;",
  // A reader turns a raw carriage return into a line feed; a reference keeps it.
  "\r": "&#13;",
};

// Text as element content: escaped, forbidden characters dropped.
export function escapeXml(text: string): string {
  let out = "";
  // for…of walks code points, so a surrogate pair stays whole and a lone one is seen alone.
  for (const char of text) {
    const code = char.codePointAt(0) ?? 0;
    if (!allowed(code)) continue;
    out += ESCAPES[char] ?? char;
  }
  return out;
}

const element = (name: string, text: string): string => `<${name}>${escapeXml(text)}</${name}>`;

export function writeTimelineXml(timeline: ExchangeTimeline): string {
  const lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<file>", "  <ALL_INSTANCES>"];
  timeline.instances.forEach((instance, index) => {
    lines.push("    <instance>");
    lines.push(`      ${element("ID", String(index + 1))}`);
    lines.push(`      ${element("start", secondsText(instance.start))}`);
    lines.push(`      ${element("end", secondsText(instance.end))}`);
    lines.push(`      ${element("code", instance.code)}`);
    for (const label of instance.labels) {
      const group = label.group === null ? "" : element("group", label.group);
      lines.push(`      <label>${group}${element("text", label.text)}</label>`);
    }
    if (instance.note !== "") lines.push(`      ${element("free_text", instance.note)}`);
    lines.push("    </instance>");
  });
  lines.push("  </ALL_INSTANCES>");
  if (timeline.rows.length > 0) {
    lines.push("  <ROWS>");
    for (const row of timeline.rows) {
      const color = row.color
        ? colorChannels(row.color)
            .map((channel, i) => element("RGB"[i], String(channel)))
            .join("")
        : "";
      lines.push(
        `    <row>${element("sort_order", String(row.sortOrder))}${element("code", row.code)}${color}</row>`,
      );
    }
    lines.push("  </ROWS>");
  }
  lines.push("</file>", "");
  return lines.join("\n");
}
