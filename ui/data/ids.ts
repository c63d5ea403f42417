// Row identifiers made by the page: random version-4 UUIDs in canonical lower-case form, and
// the prefixed forms of playlists and playlist items.

// The parts of the web view's crypto object that ids use; both may be missing.
export interface RandomSource {
  randomUUID?: () => string;
  getRandomValues?: (array: Uint8Array) => unknown;
}

const defaultSource = (): RandomSource | undefined => globalThis.crypto;

function randomBytes(count: number, source: RandomSource | undefined): Uint8Array {
  const bytes = new Uint8Array(count);
  if (source?.getRandomValues) {
    source.getRandomValues(bytes);
  } else {
    for (let i = 0; i < count; i++) bytes[i] = Math.floor(Math.random() * 256);
  }
  return bytes;
}

function hex(bytes: Uint8Array): string {
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

// A random UUID v4. Uses the web view's randomUUID; where that is missing (pages outside a
// secure context), builds the same form from random bytes.
export function newId(source: RandomSource | undefined = defaultSource()): string {
  if (source?.randomUUID) return source.randomUUID();
  const b = randomBytes(16, source);
  b[6] = (b[6] & 0x0f) | 0x40;
  b[8] = (b[8] & 0x3f) | 0x80;
  const h = hex(b);
  return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
}

// prefix + "_" + UUID, or, without a random UUID, prefix + "_" + milliseconds since 1970 +
// "_" + random hexadecimal digits.
export function prefixedId(
  prefix: string,
  source: RandomSource | undefined = defaultSource(),
  now: () => number = Date.now,
): string {
  if (source?.randomUUID) return `${prefix}_${source.randomUUID()}`;
  return `${prefix}_${now()}_${hex(randomBytes(6, source))}`;
}

export const newPlaylistId = (source?: RandomSource): string =>
  prefixedId("playlist", source ?? defaultSource());

export const newPlaylistItemId = (source?: RandomSource): string =>
  prefixedId("playlist_item", source ?? defaultSource());
