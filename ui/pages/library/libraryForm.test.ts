import { describe, expect, it } from "vitest";
import { formOf, type LibraryForm, settingsOf } from "./libraryForm";

const server: LibraryForm = {
  kind: "server",
  host: " db.club.lan ",
  port: "5433",
  database: "tivra",
  user: "ana",
  mediaFolder: "/mnt/team",
};

describe("library form", () => {
  it("makes the settings it names, and the form again from them", () => {
    const settings = settingsOf(server);
    expect(settings).toEqual({
      kind: "server",
      host: "db.club.lan",
      port: 5433,
      database: "tivra",
      user: "ana",
      mediaFolder: "/mnt/team",
    });
    expect(formOf(settings as never)).toEqual({ ...server, host: "db.club.lan" });
    expect(formOf(null)).toMatchObject({ kind: "local", port: "5432" });
  });

  it.each([
    [{ host: "" }, "Enter the server's host name."],
    [{ port: "0" }, "Enter a port between 1 and 65535."],
    [{ port: "54a" }, "Enter a port between 1 and 65535."],
    [{ database: " " }, "Enter the database's name."],
    [{ user: "" }, "Enter the user name."],
  ])("refuses a server with %o", (change, refusal) => {
    expect(settingsOf({ ...server, ...change })).toEqual({ refusal });
    // This computer's library needs none of them.
    expect(settingsOf({ ...server, ...change, kind: "local" })).toMatchObject({ kind: "local" });
  });
});
