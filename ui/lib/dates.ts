// Date text of a `created_at` value: the date alone, in the short form of the user's locale.

const SQLITE_FORM = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$/;

// Reads either stored form. Both are UTC; the SQLite form carries no zone mark, so it is read
// as UTC explicitly (a plain Date parse would take it for local time, or reject it).
export function parseTimestamp(text: string): Date | null {
  const m = SQLITE_FORM.exec(text.trim());
  const date = m
    ? new Date(Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]))
    : new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

// "5/1/2024" in en-US, "1.5.2024" in de-DE, in the local time zone. A text that is no
// timestamp is shown as it stands.
export function dateText(createdAt: string | null | undefined, locale?: string): string {
  if (!createdAt) return "";
  const date = parseTimestamp(createdAt);
  return date ? date.toLocaleDateString(locale) : createdAt;
}
