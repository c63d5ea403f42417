// Reading a number typed into a text field the way the web view turns text into a number:
// white space around it is ignored, an empty or blank text is 0, and the forms the web view
// accepts (signs, fractions, exponents, 0x/0o/0b prefixes) keep their value.

// The number, or null when the text is no number. A text whose value is not finite
// ("Infinity", "1e999") also counts as no number: it could not be stored as one.
export function readNumber(text: string | null | undefined): number | null {
  const value = Number(text ?? "");
  return Number.isFinite(value) ? value : null;
}
