// Reads the field's XML exchange file with the web view's own XML parser. A file that is not
// well-formed, declares a document type (where entities could expand or reach outside the
// file), has another shape or holds too many instances is refused as a whole with a message;
// an instance that cannot become a clip is kept aside with the reason.
import {
  colorOfChannels,
  type ExchangeInstance,
  type ExchangeLabel,
  type ExchangeRow,
  MAX_INSTANCES,
} from "./timeline";

// An instance that cannot become a clip, and why.
export interface SkippedInstance {
  // The instance's ID as the file gives it, else its place in the file counted from 1.
  id: string;
  reason: string;
}

export interface ReadInstance extends ExchangeInstance {
  id: string;
}

export interface ReadTimeline {
  instances: ReadInstance[];
  skipped: SkippedInstance[];
  rows: ExchangeRow[];
}

export type ReadResult = { ok: true; timeline: ReadTimeline } | { ok: false; message: string };

export const READ_TEXTS = {
  empty: "The file is empty.",
  doctype:
    "The file declares a document type (<!DOCTYPE>), which timeline files never do; it was not read, to keep its entities from expanding or reaching other files.",
  notXml: "The file is not well-formed XML, so no clip was read from it.",
  notTimeline:
    "The file is XML, but not a timeline: it needs a <file> element holding <ALL_INSTANCES>.",
  tooMany: `The file holds more than ${MAX_INSTANCES.toLocaleString("en-US")} instances; it was not read.`,
} as const;

export const SKIP_REASONS = {
  noCode: "it has no code",
  noStart: "it has no start time",
  noEnd: "it has no end time",
  negative: "a time is negative",
  endNotAfterStart: "its end is not after its start",
  notNumber: (field: string, text: string) => `its ${field} "${text}" is not a number`,
} as const;

// A plain decimal number: digits with an optional point, sign and exponent. A comma as the
// decimal separator, "NaN" and "Infinity" are not numbers here.
const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

export function readSeconds(text: string): number | null {
  const trimmed = text.trim();
  if (!DECIMAL.test(trimmed)) return null;
  const value = Number(trimmed);
  return Number.isFinite(value) ? value : null;
}

// Walks the children by sibling links: asking an element for its `children` makes the engine
// keep a collection for it, which for every label of a large file costs seconds.
function childElements(parent: Element, name: string): Element[] {
  const found: Element[] = [];
  for (let child = parent.firstElementChild; child; child = child.nextElementSibling) {
    if (child.localName === name) found.push(child);
  }
  return found;
}

const childText = (parent: Element, name: string): string | null => {
  for (let child = parent.firstElementChild; child; child = child.nextElementSibling) {
    if (child.localName === name) return (child.textContent ?? "").trim();
  }
  return null;
};

const INSTANCE_FIELDS = new Set(["ID", "start", "end", "code", "free_text"]);

// The texts of an instance's fields (the first element of each name) and its label elements,
// found in one pass over its children.
function instanceParts(instance: Element): { fields: Map<string, string>; labels: Element[] } {
  const fields = new Map<string, string>();
  const labels: Element[] = [];
  for (let child = instance.firstElementChild; child; child = child.nextElementSibling) {
    const name = child.localName;
    if (name === "label") labels.push(child);
    else if (INSTANCE_FIELDS.has(name) && !fields.has(name)) {
      fields.set(name, (child.textContent ?? "").trim());
    }
  }
  return { fields, labels };
}

function readLabels(elements: readonly Element[]): ExchangeLabel[] {
  const labels: ExchangeLabel[] = [];
  for (const label of elements) {
    const text = childText(label, "text");
    if (!text) continue;
    const group = childText(label, "group");
    labels.push({ group: group ? group : null, text });
  }
  return labels;
}

// One instance as a clip, or the reason it cannot be one.
export function readInstance(
  instance: Element,
  position: number,
): { instance: ReadInstance } | { skipped: SkippedInstance } {
  const { fields, labels: labelElements } = instanceParts(instance);
  const id = fields.get("ID") || String(position);
  const skip = (reason: string) => ({ skipped: { id, reason } });
  const code = fields.get("code");
  if (!code) return skip(SKIP_REASONS.noCode);
  const times: number[] = [];
  for (const [field, missing] of [
    ["start", SKIP_REASONS.noStart],
    ["end", SKIP_REASONS.noEnd],
  ] as const) {
    const text = fields.get(field);
    if (!text) return skip(missing);
    const value = readSeconds(text);
    if (value === null) return skip(SKIP_REASONS.notNumber(field, text));
    times.push(value);
  }
  const [start, end] = times;
  if (start < 0 || end < 0) return skip(SKIP_REASONS.negative);
  if (end <= start) return skip(SKIP_REASONS.endNotAfterStart);
  const labels = readLabels(labelElements);
  const freeText = fields.get("free_text");
  const note = freeText
    ? freeText
    : labels
        .filter((label) => label.group === null)
        .map((label) => label.text)
        .join(", ");
  return { instance: { id, code, start, end, note, labels } };
}

function readRows(file: Element): ExchangeRow[] {
  const rows: ExchangeRow[] = [];
  for (const list of childElements(file, "ROWS")) {
    for (const row of childElements(list, "row")) {
      const code = childText(row, "code");
      if (!code) continue;
      const order = readSeconds(childText(row, "sort_order") ?? "");
      const channels = ["R", "G", "B"].map((name) => readSeconds(childText(row, name) ?? ""));
      const color = channels.every((c) => c !== null)
        ? colorOfChannels(channels[0] as number, channels[1] as number, channels[2] as number)
        : null;
      rows.push({
        code,
        sortOrder: order !== null && Number.isInteger(order) ? order : rows.length + 1,
        color,
      });
    }
  }
  return rows;
}

// Reads a parsed document; refuses documents with a document type or a parse error.
export function readTimelineDocument(doc: Document): ReadResult {
  if (doc.doctype !== null) return { ok: false, message: READ_TEXTS.doctype };
  if (doc.getElementsByTagNameNS("*", "parsererror").length > 0) {
    return { ok: false, message: READ_TEXTS.notXml };
  }
  const file = doc.documentElement;
  const lists = file && file.localName === "file" ? childElements(file, "ALL_INSTANCES") : [];
  if (!file || lists.length === 0) return { ok: false, message: READ_TEXTS.notTimeline };
  const elements = lists.flatMap((list) => childElements(list, "instance"));
  if (elements.length > MAX_INSTANCES) return { ok: false, message: READ_TEXTS.tooMany };
  const timeline: ReadTimeline = { instances: [], skipped: [], rows: readRows(file) };
  elements.forEach((element, index) => {
    const read = readInstance(element, index + 1);
    if ("instance" in read) timeline.instances.push(read.instance);
    else timeline.skipped.push(read.skipped);
  });
  return { ok: true, timeline };
}

// A document type or entity declaration anywhere in the text. The desktop window's parser
// (WebKit) expands nested entities until its web process dies and the page reloads, so such a
// file must never reach it; the parsed document's own DOCTYPE check stays as a second guard.
const DECLARATION = /<!(DOCTYPE|ENTITY)/i;

// Parses the file's text with the web view's XML parser and reads it. A byte order mark and
// Windows line ends are read like any other file.
export function readTimelineXml(text: string, parser?: DOMParser): ReadResult {
  const body = text.startsWith("\uFEFF") ? text.slice(1) : text;
  if (body.trim() === "") return { ok: false, message: READ_TEXTS.empty };
  if (DECLARATION.test(body)) return { ok: false, message: READ_TEXTS.doctype };
  return readTimelineDocument((parser ?? new DOMParser()).parseFromString(body, "application/xml"));
}
