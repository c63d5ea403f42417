// Reading and writing text files through the native core. The core accepts only a path the
// user chose in a file dialog since the application started: an open dialog's path can be
// read, a save dialog's path written. Failures reject with a plain text that says why.
import { invoke } from "../ipc";

export const READ_TEXT_FILE = "read_text_file";
export const WRITE_TEXT_FILE = "write_text_file";

// The file's whole text (UTF-8, at most 50 MB).
export async function readTextFile(path: string): Promise<string> {
  return invoke<string>(READ_TEXT_FILE, { path });
}

// Replaces the file with `text` in one step: a failure leaves the file as it was.
export async function writeTextFile(path: string, text: string): Promise<void> {
  await invoke<null>(WRITE_TEXT_FILE, { path, text });
}
