// The library settings: this computer's SQLite file or a team's PostgreSQL server, a test of
// the connection, and a copy of this computer's library to the server.
import { type ReactNode, useEffect, useId, useState } from "react";
import { useNavigate } from "react-router-dom";
import {
  type CallFunction,
  DATABASE_URL,
  Database,
  forgetChosenLibrary,
} from "../../data/database";
import {
  type CopyReport,
  copyLibrary,
  SERVER_NOT_EMPTY,
  type TableCounts,
} from "../../data/libraryCopy";
import {
  bridge,
  errorText,
  getLibrarySettings,
  type LibrarySettings,
  libraryUrl,
  setLibrarySettings,
  storeLibraryPassword,
} from "../../native/commands";
import { Button } from "../../widgets/Button";
import { confirmBox, openFileDialog } from "../../widgets/dialogs";
import { PageFrame } from "../../widgets/PageFrame";
import { formOf, type LibraryForm, settingsOf, TABLE_LABELS } from "./libraryForm";
import "../fields.css";
import "./library.css";

type Answer = { ok: boolean; text: string } | null;

const apart: CallFunction = (cmd, args) => bridge(cmd, args);

export default function LibraryPage() {
  const navigate = useNavigate();
  const [form, setForm] = useState<LibraryForm>(formOf(null));
  // Typed by the user and handed to the core by the next test, save or copy; emptied as soon
  // as that call has answered.
  const [password, setPassword] = useState("");
  const [answer, setAnswer] = useState<Answer>(null);
  const [busy, setBusy] = useState(false);
  const [report, setReport] = useState<CopyReport | null>(null);

  useEffect(() => {
    getLibrarySettings().then(
      (settings) => setForm(formOf(settings)),
      () => setForm(formOf(null)),
    );
  }, []);

  const change = (field: keyof LibraryForm) => (value: string) =>
    setForm((f) => ({ ...f, [field]: value }));

  // The settings, with the password (when one was typed) handed over first.
  const checked = async (): Promise<LibrarySettings | null> => {
    const settings = settingsOf(form);
    if ("refusal" in settings) {
      setAnswer({ ok: false, text: settings.refusal });
      return null;
    }
    if (settings.kind === "server" && password !== "") {
      const { host, port, database, user } = settings;
      try {
        await storeLibraryPassword({ host, port, database, user, password });
      } finally {
        setPassword("");
      }
    }
    return settings;
  };

  const run = async (action: () => Promise<void>) => {
    if (busy) return;
    setBusy(true);
    setAnswer(null);
    try {
      await action();
    } catch (error) {
      setAnswer({ ok: false, text: errorText(error) });
    } finally {
      setBusy(false);
    }
  };

  // A server tried here is not (yet) the library the pages use: its failures answer here, and
  // the banner over the pages stays for the library in use.
  const openServer = async (settings: LibrarySettings) =>
    Database.load(await libraryUrl(settings), apart, settings.mediaFolder || null);

  const test = () =>
    run(async () => {
      const settings = await checked();
      if (settings?.kind !== "server") return;
      try {
        const db = await openServer(settings);
        await db.select("SELECT 1 AS ok");
        setAnswer({
          ok: true,
          text: `Connected to ${settings.database} on ${settings.host}:${settings.port}.`,
        });
      } catch (error) {
        setAnswer({ ok: false, text: `Could not connect: ${errorText(error)}` });
      }
    });

  const save = () =>
    run(async () => {
      const settings = await checked();
      if (!settings) return;
      await setLibrarySettings(settings);
      forgetChosenLibrary();
      setAnswer({
        ok: true,
        text:
          settings.kind === "server"
            ? `Tivra now opens the team library ${settings.database} on ${settings.host}.`
            : "Tivra now opens the library on this computer.",
      });
    });

  const copy = () =>
    run(async () => {
      const settings = await checked();
      if (settings?.kind !== "server") return;
      const local = await Database.load(DATABASE_URL);
      const server = await openServer(settings);
      const options = { mediaFolder: settings.mediaFolder || null };
      try {
        setReport(await copyLibrary(local, server, options));
      } catch (error) {
        if (error !== SERVER_NOT_EMPTY) throw error;
        const replace = await confirmBox(
          "The server's library already holds data. Replace it with this computer's library?",
        );
        if (!replace) {
          setAnswer({ ok: false, text: SERVER_NOT_EMPTY });
          return;
        }
        setReport(await copyLibrary(local, server, { ...options, replace: true }));
      }
      setAnswer({ ok: true, text: "This computer's library was copied to the server." });
    });

  const chooseMediaFolder = async () => {
    const folder = await openFileDialog({ directory: true, title: "Media folder" });
    if (folder) change("mediaFolder")(folder);
  };

  const server = form.kind === "server";
  return (
    <div data-page="library" style={{ display: "contents" }}>
      <PageFrame
        title="Library"
        subtitle="Where your competitions, videos and clips are kept"
        back={{ label: "Back to Competitions", to: "/" }}
      >
        <div className="lib-panel">
          <fieldset className="lib-choice">
            <legend className="tv-field-label">Library</legend>
            <label>
              <input
                type="radio"
                name="kind"
                checked={!server}
                onChange={() => change("kind")("local")}
              />
              This computer
            </label>
            <label>
              <input
                type="radio"
                name="kind"
                checked={server}
                onChange={() => change("kind")("server")}
              />
              Team server
            </label>
          </fieldset>
          {server && (
            <div className="lib-fields">
              <Field label="Host" value={form.host} onChange={change("host")} />
              <Field label="Port" value={form.port} onChange={change("port")} />
              <Field label="Database" value={form.database} onChange={change("database")} />
              <Field label="User" value={form.user} onChange={change("user")} />
              <Field
                label="Password"
                value={password}
                onChange={setPassword}
                type="password"
                wide
                hint="Asked once and kept for the connection, never in the library."
              />
              <Field
                label="Media folder"
                value={form.mediaFolder}
                onChange={change("mediaFolder")}
                wide
                hint="Where this computer sees the team's videos."
                after={
                  <Button variant="secondary" size="sm" onClick={chooseMediaFolder}>
                    Choose…
                  </Button>
                }
              />
            </div>
          )}
          <div className="lib-actions">
            {server && (
              <Button variant="secondary" disabled={busy} onClick={test}>
                Test connection
              </Button>
            )}
            {server && (
              <Button variant="secondary" disabled={busy} onClick={copy}>
                Copy this computer's library to the server
              </Button>
            )}
            <Button disabled={busy} onClick={save}>
              Save
            </Button>
            <Button variant="secondary" disabled={busy} onClick={() => navigate("/")}>
              Done
            </Button>
          </div>
          {answer && (
            <p className={answer.ok ? "lib-answer" : "lib-answer lib-answer--failed"} role="status">
              {answer.text}
            </p>
          )}
          {report && <CopyCounts report={report} />}
        </div>
      </PageFrame>
    </div>
  );
}

function Field({
  label,
  value,
  onChange,
  type = "text",
  hint,
  after,
  wide = false,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  type?: string;
  hint?: string;
  after?: ReactNode;
  // Across both columns.
  wide?: boolean;
}) {
  const id = useId();
  return (
    <div className={wide ? "lib-field lib-field--wide" : "lib-field"}>
      <label className="tv-field-label" htmlFor={id}>
        {label}
      </label>
      <div className="lib-field-row">
        <input
          id={id}
          className="tv-text-field"
          type={type}
          value={value}
          autoComplete="off"
          onChange={(e) => onChange(e.target.value)}
        />
        {after}
      </div>
      {hint && <p className="tv-field-hint">{hint}</p>}
    </div>
  );
}

function CopyCounts({ report }: { report: CopyReport }) {
  const cell = (counts: TableCounts, table: string) => counts[table] ?? 0;
  return (
    <table className="lib-counts">
      <thead>
        <tr>
          <th />
          <th>This computer</th>
          <th>Server before</th>
          <th>Server after</th>
        </tr>
      </thead>
      <tbody>
        {Object.keys(report.local).map((table) => (
          <tr key={table} data-table={table}>
            <th>{TABLE_LABELS[table] ?? table}</th>
            <td>{cell(report.local, table)}</td>
            <td>{cell(report.serverBefore, table)}</td>
            <td>{cell(report.serverAfter, table)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
