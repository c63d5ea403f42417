// The fields of the CSV files Tivra writes (RFC 4180): a field with a comma, quote or line
// break is quoted and its quotes doubled.
export function csvField(text: string): string {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// What a spreadsheet would take for the start of a formula (or, after a tab or carriage
// return, still may).
const FORMULA_START = /^[=+\-@\t\r]/;

// A field of the user's own text (a note, a name): one that a spreadsheet would run as a
// formula ("=1+2", "@SUM(A1)", "-2+3") is written with an apostrophe in front, quoted, so the
// spreadsheet shows the text. The numbers and times Tivra writes itself go through csvField,
// so that a negative number stays a number.
export function csvTextField(text: string): string {
  return FORMULA_START.test(text) ? `"'${text.replaceAll('"', '""')}"` : csvField(text);
}
