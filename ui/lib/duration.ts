// Duration text of a length in seconds: whole minutes and whole seconds, both rounded down,
// with no hour unit ("0 sec", "45 sec", "2 min 5 sec", "62 min 5 sec").
export function durationText(seconds: number): string {
  if (seconds === 0) return "0 sec";
  const minutes = Math.floor(seconds / 60);
  const rest = Math.floor(seconds % 60);
  return minutes === 0 ? `${rest} sec` : `${minutes} min ${rest} sec`;
}
