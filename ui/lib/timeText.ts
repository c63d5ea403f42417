// Time texts for video positions given in seconds.

function twoDigits(n: number): string {
  return String(n).padStart(2, "0");
}

// Minutes, seconds and hundredths ("1:15.29"). Hundredths are cut, not rounded, from the
// double-precision value, so 75.3 (stored as 75.2999…) reads 1:15.29. A missing time reads
// "-". A negative time (possible only through a hand-typed edit) reads as its size with a
// leading minus sign rather than as a mix of negative fields.
export function clipTimeText(t: number | null | undefined): string {
  if (t === null || t === undefined || !Number.isFinite(t)) return "-";
  if (t < 0) return `-${clipTimeText(-t)}`;
  const minutes = Math.floor(t / 60);
  const seconds = Math.floor(t % 60);
  const hundredths = Math.floor((t % 1) * 100);
  return `${minutes}:${twoDigits(seconds)}.${twoDigits(hundredths)}`;
}

// Whole minutes and seconds, each at least two digits ("00:30", "100:00"); the ruler's text.
export function rulerTimeText(t: number): string {
  const s = Number.isFinite(t) && t > 0 ? t : 0;
  return `${twoDigits(Math.floor(s / 60))}:${twoDigits(Math.floor(s % 60))}`;
}

// A video's length on its card: "m:ss", or "h:mm:ss" from an hour on; whole seconds, cut.
export function lengthText(t: number | null | undefined): string {
  if (t === null || t === undefined || !Number.isFinite(t) || t < 0) return "";
  const whole = Math.floor(t);
  const hours = Math.floor(whole / 3600);
  const minutes = Math.floor((whole % 3600) / 60);
  const seconds = twoDigits(whole % 60);
  return hours > 0 ? `${hours}:${twoDigits(minutes)}:${seconds}` : `${minutes}:${seconds}`;
}
