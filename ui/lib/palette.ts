// The colours a clip type can take on the timeline, the clip cards and the code buttons:
// hues far enough apart to tell lanes apart on the dark page, none of them the play head's
// amber. A type that has no colour of its own takes the one of its place in the list.

export interface PaletteColor {
  name: string;
  // #RRGGBB, upper case.
  value: string;
}

export const PALETTE: readonly PaletteColor[] = [
  { name: "Blue", value: "#3B82F6" },
  { name: "Red", value: "#EF4444" },
  { name: "Green", value: "#22C55E" },
  { name: "Yellow", value: "#EAB308" },
  { name: "Purple", value: "#A855F7" },
  { name: "Cyan", value: "#06B6D4" },
  { name: "Orange", value: "#F97316" },
  { name: "Pink", value: "#EC4899" },
  { name: "Lime", value: "#84CC16" },
  { name: "Indigo", value: "#6366F1" },
  { name: "Teal", value: "#14B8A6" },
  { name: "Grey", value: "#94A3B8" },
  { name: "Brown", value: "#B45309" },
  { name: "White", value: "#F8FAFC" },
];

// The colour of the type at `position` (counted from 0) in clip type order; the palette
// repeats after its last colour.
export function defaultColor(position: number): string {
  const index = Number.isInteger(position) && position > 0 ? position % PALETTE.length : 0;
  return PALETTE[index].value;
}

// A stored colour as #RRGGBB in upper case, or null when it is not one.
export function readColor(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const text = value.trim();
  return /^#[0-9a-fA-F]{6}$/.test(text) ? text.toUpperCase() : null;
}

// The palette's name of a colour, or the colour itself for one outside the palette.
export function colorName(value: string): string {
  return PALETTE.find((color) => color.value === value.toUpperCase())?.name ?? value;
}

// Dark or white text, whichever reads better on `background` (#RRGGBB).
export function textColorOn(background: string): string {
  const rgb = [1, 3, 5].map((i) => Number.parseInt(background.slice(i, i + 2), 16) / 255);
  const [r, g, b] = rgb.map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  const luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  // Contrast with black beats contrast with white above this luminance.
  return luminance > 0.179 ? "#0F172A" : "#FFFFFF";
}
