// Every command the page sends to the native core and every event it hears from it, each
// with its name written once: what a command takes and answers, what an event carries. The
// only module that reaches the bridge (ipc.ts); the rest of the page calls the typed
// functions below. A new command is an entry in the core's command table and, here, an entry
// in `Commands` and a function that sends it.
import { errorText, invoke, listen } from "./ipc";

export { errorText };

// How a command reaches the core: the page's bridge, or a test's stand-in for the core.
// Resolves with the command's value; rejects with its error text.
export type Transport = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
// How the page hears an event: calls the handler with each payload until the answered
// function is called.
export type EventSource = (event: string, handler: (payload: unknown) => void) => () => void;

export const bridge: Transport = invoke;
export const bridgeEvents: EventSource = listen;

// ---- What the commands take and answer.

// The values pages bind to statements: null, text and numbers.
export type SqlValue = string | number | null;
export type Row = Record<string, unknown>;

// One statement of a transaction: its text and its bound values.
export interface Statement {
  query: string;
  values: SqlValue[];
}

// The SQL bridge's answer for a statement run to completion: (rows changed, last row id).
export type ExecutePair = [rowsAffected: number, lastInsertId: number];

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  filters?: DialogFilter[];
  title?: string;
  defaultPath?: string;
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

export type MessageKind = "info" | "warning" | "error";
export type ButtonSet = "Ok" | "OkCancel" | "YesNo" | "YesNoCancel";

// The buttons of a message dialog: a set by name, or custom labels for one, two or three.
export type ButtonsArgument =
  | ButtonSet
  | { OkCancelCustom: [string, string] }
  | { YesNoCancelCustom: [string, string, string] }
  | { OkCustom: string };

export interface MessageDialog {
  message: string;
  title?: string;
  kind?: MessageKind;
  buttons: ButtonsArgument;
}

// One clip as the core's export takes it.
// A drawing burned into a clip: at `at` seconds from the clip's start the picture holds for
// `hold` seconds with `image` (a transparent PNG in base64) over it; a hold of 0 keeps the
// image over the moving picture to the clip's end.
export interface ExportDrawing {
  at: number;
  hold: number;
  image: string;
}

export interface ExportClip {
  video_path: string;
  start: number;
  end: number;
  note: string;
  drawings?: ExportDrawing[];
}

export interface HighlightExport {
  clips: ExportClip[];
  outputPath: string;
  includeNotes: boolean;
  exportQuality: string;
  // "cut-join" when absent.
  engine?: "cut-join" | "single-pass" | "fast";
}

// What a video file holds, as the core reads it with ffprobe.
export interface VideoFacts {
  duration: number | null;
  // As shown, after any turn the file asks for.
  width: number | null;
  height: number | null;
  frameRate: number | null;
  videoCodec: string | null;
  audioCodec: string | null;
  hasSound: boolean;
}

// A poster frame: there ("ready", with its URL), being made ("pending": the "video_poster"
// event brings it), no file at the path ("missing"), or no picture to take ("failed").
export interface PosterAnswer {
  state: "ready" | "pending" | "missing" | "failed";
  url: string | null;
}

// A video's fast-seek copy: a smaller copy made for seeking, with the original's frames at the
// original's times. "none" (not asked for, or removed), "waiting" (behind another job),
// "making" (`fraction` done), "ready" (`url` serves it), "failed" (`error` says why; the
// original plays as before), "cancelled" (by the user), "missing" (no file at the path). The
// "seek_copy" event carries the same.
export type SeekCopyKind =
  "none" | "waiting" | "making" | "ready" | "failed" | "cancelled" | "missing";

export interface SeekCopyState {
  path: string;
  state: SeekCopyKind;
  fraction: number | null;
  url: string | null;
  error: string | null;
}

export interface SeekCopiesUsage {
  bytes: number;
  count: number;
  limitBytes: number;
}

// Which library this user opens: the SQLite file on this computer ("local") or a team's
// PostgreSQL server. The password is never part of it. `mediaFolder` is where this computer
// sees the team's videos ("" for none).
export interface LibrarySettings {
  kind: "local" | "server";
  host: string;
  port: number;
  database: string;
  user: string;
  mediaFolder: string;
}

// A server login, handed over once to be kept for the connection.
export interface LibraryLogin {
  host: string;
  port: number;
  database: string;
  user: string;
  password: string;
}

// ---- What the events carry.

// While an export runs: how far it has got.
export interface ExportProgressEvent {
  fraction: number; // of the whole export, 0 to 1
  stage: string;
  secondsLeft: number | null;
  timeLeft: string; // "about 1 min 20 s left", or empty while unknown
}

// Once when an export ends, whatever its answer, just before it: the completion report (or
// the failure text) with what a page needs beside it.
export interface ExportFinishedEvent {
  ok: boolean;
  report: string | null;
  error: string | null;
  engine: string | null; // the engine that made the video, null when none did
  fellBack: boolean; // another engine than the one asked for made it
  subtitles: "embedded" | "separate" | "none";
  outputPath: string;
  subtitlesPath: string | null; // in the private work folder
  keptSubtitlesPath: string | null; // beside the video
}

// A poster that was pending: its URL, or null when none could be made.
export interface PosterEvent {
  path: string;
  url: string | null;
}

// A row of the team library was added, changed or deleted (by anyone): its table, "insert",
// "update" or "delete", and its id.
export interface LibraryChangedEvent {
  table: string;
  op: string;
  id: string | null;
}

// The connection to the team server was lost, or is back.
export interface LibraryConnectionEvent {
  state: "lost" | "restored";
  message: string;
}

// ---- The contract.

interface Command<Args, Answer> {
  args: Args;
  answer: Answer;
}

type NoArgs = Record<string, never>;

export interface Commands {
  file_exists: Command<{ path: string }, boolean>;
  get_video_stream_url: Command<{ path: string }, string>;
  create_security_bookmark: Command<{ path: string }, string>;
  resolve_security_bookmark: Command<{ bookmark: string }, string>;
  // Answers the export's report text; fails with "Export cancelled." once stopped.
  export_highlight: Command<HighlightExport, string>;
  // Answers whether an export ran.
  cancel_export: Command<NoArgs, boolean>;
  // The thumbnails' URLs, one every `intervalSeconds`.
  generate_video_thumbnails: Command<{ videoPath: string; intervalSeconds: number }, string[]>;
  get_video_facts: Command<{ path: string }, VideoFacts>;
  // The video's picture at `time` at its own size with `image` (a transparent PNG in base64)
  // over it, written as PNG to a path a save dialog answered; answers the path.
  save_frame: Command<
    { videoPath: string; time: number; image: string | null; outputPath: string },
    string
  >;
  get_video_poster: Command<{ path: string }, PosterAnswer>;
  // How the copy stands; starts nothing.
  get_seek_copy: Command<{ path: string }, SeekCopyState>;
  // The same, and the copy is made when there is none (after a failure or a cancel only with
  // `again`).
  request_seek_copy: Command<{ path: string; again?: boolean }, SeekCopyState>;
  // Whether a copy was being made (or waited) and is stopped.
  cancel_seek_copy: Command<{ path: string }, boolean>;
  clear_seek_copies: Command<NoArgs, { freedBytes: number }>;
  get_seek_copies_usage: Command<NoArgs, SeekCopiesUsage>;
  read_text_file: Command<{ path: string }, string>;
  write_text_file: Command<{ path: string; text: string }, null>;
  take_offered_files: Command<NoArgs, string[]>;
  get_library_settings: Command<NoArgs, LibrarySettings>;
  set_library_settings: Command<{ settings: LibrarySettings }, null>;
  // Kept where the connection finds it (~/.pgpass); never in the database or a log.
  store_library_password: Command<LibraryLogin, null>;
  // The database URL of the library the settings name.
  library_url: Command<{ settings: LibrarySettings }, string>;
  // Closes the window without asking the page again; answers whether a window will close.
  close_window: Command<NoArgs, boolean>;
  "plugin:sql|load": Command<{ db: string }, string>;
  "plugin:sql|execute": Command<{ db: string; query: string; values: SqlValue[] }, ExecutePair>;
  "plugin:sql|select": Command<{ db: string; query: string; values: SqlValue[] }, Row[]>;
  "plugin:sql|batch": Command<{ db: string; statements: readonly Statement[] }, ExecutePair[]>;
  "plugin:sql|close": Command<{ db: string }, boolean>;
  // The chosen path (the paths with `multiple`), or null when the user cancels.
  "plugin:dialog|open": Command<{ options: OpenDialogOptions }, string | string[] | null>;
  "plugin:dialog|save": Command<{ options: SaveDialogOptions }, string | null>;
  // The pressed button's label.
  "plugin:dialog|message": Command<MessageDialog, string>;
}

export interface Events {
  export_progress: ExportProgressEvent;
  export_finished: ExportFinishedEvent;
  video_poster: PosterEvent;
  seek_copy: SeekCopyState;
  // The paths a later start handed over; take_offered_files takes them.
  "files-offered": string[];
  "library-changed": LibraryChangedEvent;
  "library-connection": LibraryConnectionEvent;
}

export type CommandName = keyof Commands;
export type EventName = keyof Events;

// Every command's name: the core must answer each of them.
export const COMMAND_NAMES = Object.keys({
  file_exists: true,
  get_video_stream_url: true,
  create_security_bookmark: true,
  resolve_security_bookmark: true,
  export_highlight: true,
  cancel_export: true,
  generate_video_thumbnails: true,
  get_video_facts: true,
  save_frame: true,
  get_video_poster: true,
  get_seek_copy: true,
  request_seek_copy: true,
  cancel_seek_copy: true,
  clear_seek_copies: true,
  get_seek_copies_usage: true,
  read_text_file: true,
  write_text_file: true,
  take_offered_files: true,
  get_library_settings: true,
  set_library_settings: true,
  store_library_password: true,
  library_url: true,
  close_window: true,
  "plugin:sql|load": true,
  "plugin:sql|execute": true,
  "plugin:sql|select": true,
  "plugin:sql|batch": true,
  "plugin:sql|close": true,
  "plugin:dialog|open": true,
  "plugin:dialog|save": true,
  "plugin:dialog|message": true,
} satisfies Record<CommandName, true>) as CommandName[];

// Sends `cmd` with its arguments through `via`.
async function send<C extends CommandName>(
  cmd: C,
  args: Commands[C]["args"],
  via: Transport,
): Promise<Commands[C]["answer"]> {
  return (await via(cmd, args as Record<string, unknown>)) as Commands[C]["answer"];
}

// Calls `handler` with every `event` from now on, until the answered function is called.
function on<E extends EventName>(
  event: E,
  handler: (payload: Events[E]) => void,
  from: EventSource,
): () => void {
  return from(event, (payload) => handler(payload as Events[E]));
}

// ---- Files and videos.

// Anything the file system reports metadata for counts, readable or not.
export const fileExists = async (path: string, via = bridge): Promise<boolean> =>
  (await send("file_exists", { path }, via)) === true;

// The URL under which the stream server serves the file.
export const getVideoStreamUrl = async (path: string, via = bridge): Promise<string> =>
  String(await send("get_video_stream_url", { path }, via));

// What restores access to a chosen file later.
export const createSecurityBookmark = async (path: string, via = bridge): Promise<string> =>
  String(await send("create_security_bookmark", { path }, via));

// The file's path again.
export const resolveSecurityBookmark = async (bookmark: string, via = bridge): Promise<string> =>
  String(await send("resolve_security_bookmark", { bookmark }, via));

export const getVideoFacts = (path: string, via = bridge): Promise<VideoFacts> =>
  send("get_video_facts", { path }, via);

export const getVideoPoster = (path: string, via = bridge): Promise<PosterAnswer> =>
  send("get_video_poster", { path }, via);

export const generateVideoThumbnails = (
  videoPath: string,
  intervalSeconds: number,
  via = bridge,
): Promise<string[]> => send("generate_video_thumbnails", { videoPath, intervalSeconds }, via);

export const onVideoPoster = (handler: (event: PosterEvent) => void, from = bridgeEvents) =>
  on("video_poster", handler, from);

// ---- Fast-seek copies.

export const getSeekCopy = (path: string, via = bridge): Promise<SeekCopyState> =>
  send("get_seek_copy", { path }, via);

export const requestSeekCopy = (
  path: string,
  again = false,
  via = bridge,
): Promise<SeekCopyState> => send("request_seek_copy", { path, again }, via);

export const cancelSeekCopy = (path: string, via = bridge): Promise<boolean> =>
  send("cancel_seek_copy", { path }, via);

export const clearSeekCopies = (via = bridge): Promise<{ freedBytes: number }> =>
  send("clear_seek_copies", {}, via);

export const getSeekCopiesUsage = (via = bridge): Promise<SeekCopiesUsage> =>
  send("get_seek_copies_usage", {}, via);

export const onSeekCopy = (handler: (event: SeekCopyState) => void, from = bridgeEvents) =>
  on("seek_copy", handler, from);

export const saveVideoFrame = async (
  args: Commands["save_frame"]["args"],
  via = bridge,
): Promise<string> => String(await send("save_frame", args, via));

// ---- The highlight export.

export const exportHighlightVideo = async (
  request: HighlightExport,
  via = bridge,
): Promise<string> => String(await send("export_highlight", request, via));

export const cancelExport = (via = bridge): Promise<boolean> => send("cancel_export", {}, via);

export const onExportProgress = (
  handler: (event: ExportProgressEvent) => void,
  from = bridgeEvents,
) => on("export_progress", handler, from);

export const onExportFinished = (
  handler: (event: ExportFinishedEvent) => void,
  from = bridgeEvents,
) => on("export_finished", handler, from);

// ---- Text files. The core accepts only a path the user chose in a file dialog since the
// application started: an open dialog's path can be read, a save dialog's path written.
// Failures reject with a plain text that says why.

// The file's whole text (UTF-8, at most 50 MB).
export const readTextFile = (path: string, via = bridge): Promise<string> =>
  send("read_text_file", { path }, via);

// Replaces the file with `text` in one step: a failure leaves the file as it was.
export async function writeTextFile(path: string, text: string, via = bridge): Promise<void> {
  await send("write_text_file", { path, text }, via);
}

// ---- Files Tivra was asked to open.

// Answers the waiting paths and empties the core's list.
export const takeOfferedFiles = (via = bridge): Promise<string[]> =>
  send("take_offered_files", {}, via);

// Sent when a later start handed files over.
export const onFilesOffered = (handler: (paths: string[]) => void, from = bridgeEvents) =>
  on("files-offered", handler, from);

// ---- The library: which one this user opens, and what happens in it.

export const getLibrarySettings = (via = bridge): Promise<LibrarySettings> =>
  send("get_library_settings", {}, via);

export async function setLibrarySettings(settings: LibrarySettings, via = bridge): Promise<void> {
  await send("set_library_settings", { settings }, via);
}

export async function storeLibraryPassword(login: LibraryLogin, via = bridge): Promise<void> {
  await send("store_library_password", login, via);
}

export const libraryUrl = async (settings: LibrarySettings, via = bridge): Promise<string> =>
  String(await send("library_url", { settings }, via));

export const onLibraryChanged = (
  handler: (event: LibraryChangedEvent) => void,
  from = bridgeEvents,
) => on("library-changed", handler, from);

export const onLibraryConnection = (
  handler: (event: LibraryConnectionEvent) => void,
  from = bridgeEvents,
) => on("library-connection", handler, from);

// ---- The window.

// Closes the window for good: the page has finished and asked what it had to ask.
export const closeWindow = (via = bridge): Promise<boolean> => send("close_window", {}, via);

// ---- The SQL bridge.

export const sqlLoad = (db: string, via = bridge): Promise<string> =>
  send("plugin:sql|load", { db }, via);

export const sqlExecute = (
  db: string,
  query: string,
  values: SqlValue[],
  via = bridge,
): Promise<ExecutePair> => send("plugin:sql|execute", { db, query, values }, via);

export const sqlSelect = <T = Row>(
  db: string,
  query: string,
  values: SqlValue[],
  via = bridge,
): Promise<T[]> => send("plugin:sql|select", { db, query, values }, via) as Promise<T[]>;

// Runs the statements in one transaction.
export const sqlBatch = (
  db: string,
  statements: readonly Statement[],
  via = bridge,
): Promise<ExecutePair[]> => send("plugin:sql|batch", { db, statements }, via);

export const sqlClose = (db: string, via = bridge): Promise<boolean> =>
  send("plugin:sql|close", { db }, via);

// ---- Native dialogs.

export const dialogOpen = (
  options: OpenDialogOptions,
  via = bridge,
): Promise<string | string[] | null> => send("plugin:dialog|open", { options }, via);

export const dialogSave = (options: SaveDialogOptions, via = bridge): Promise<string | null> =>
  send("plugin:dialog|save", { options }, via);

export const dialogMessage = (dialog: MessageDialog, via = bridge): Promise<string> =>
  send("plugin:dialog|message", dialog, via);
