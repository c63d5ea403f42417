// The playlist list's value for "Original Order", which stands for no playlist.
export const ORIGINAL = "original";
