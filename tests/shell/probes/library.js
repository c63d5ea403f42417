// Page script for the window test of the library choice: on the Library page it chooses the
// team server given in window.__TIVRA_PROBE__ ({ host, port, database, user, url }) through the
// page's own fields and Save, finds the server's competitions on the start page, and goes back
// to this computer's library the same way. Reports "done" with what each start page showed.
(() => {
  const { host, port, database, user, url } = window.__TIVRA_PROBE__;
  const { call, report, sleep, untilWithin } = window.__probe;
  const text = () => document.body.textContent ?? "";
  const go = (path) => {
    history.pushState(null, "", path);
    dispatchEvent(new PopStateEvent("popstate"));
  };
  const button = (name) =>
    untilWithin(`the button ${name}`, () =>
      [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === name),
    );
  const fill = async (label, value) => {
    const field = await untilWithin(`the field ${label}`, () => {
      const l = [...document.querySelectorAll("label.tv-field-label")].find(
        (el) => el.textContent.trim() === label,
      );
      return l ? document.getElementById(l.htmlFor) : null;
    });
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, value);
    field.dispatchEvent(new Event("input", { bubbles: true }));
  };
  const choose = async (kind) => {
    go("/library");
    const radio = await untilWithin("the library choice", () =>
      [...document.querySelectorAll("label")]
        .find((l) => l.textContent.trim() === kind)
        ?.querySelector("input"),
    );
    radio.click();
  };
  const save = async (answer) => {
    (await button("Save")).click();
    await untilWithin(`"${answer}"`, () => text().includes(answer), 20_000);
  };
  // The start page once it has read the competitions: their names, sorted.
  const startPage = async () => {
    // Through another page, so that the start page reads its library afresh.
    go("/library");
    await untilWithin("the Library page", () => document.querySelector('[data-page="library"]'));
    go("/");
    await untilWithin("the start page", () => document.querySelector('[data-page="projects"]'));
    await sleep(1500);
    return [...document.querySelectorAll('[data-testid="project-card"]')]
      .map((card) => card.querySelector(".pp-card-name")?.textContent?.trim() ?? "")
      .sort();
  };

  async function start() {
    // The start page's first load has made the tables once its welcome shows.
    await untilWithin("the first page", () => text().includes("Welcome to Tivra"), 60_000);
    const local = await call("plugin:sql|load", { db: "sqlite:tivra-desk.db" });
    await call("plugin:sql|execute", {
      db: local,
      query:
        "INSERT INTO projects VALUES ('p-local', 'Home League', '', '2024-05-01T10:00:00.000Z')",
      values: [],
    });
    const before = await startPage();

    await choose("Team server");
    await fill("Host", host);
    await fill("Port", String(port));
    await fill("Database", database);
    await fill("User", user);
    await save(`Tivra now opens the team library ${database} on ${host}.`);
    const serverFirst = await startPage();
    // Another analyst's competition, written straight to the server.
    const team = await call("plugin:sql|load", { db: url });
    await call("plugin:sql|execute", {
      db: team,
      query:
        "INSERT INTO projects VALUES ('p-team', 'Team League', '', '2024-05-01T10:00:00.000Z')",
      values: [],
    });
    const server = await startPage();

    await choose("This computer");
    await save("Tivra now opens the library on this computer.");
    const back = await startPage();
    report("done", JSON.stringify({ before, serverFirst, server, back }));
  }
  addEventListener("DOMContentLoaded", () => {
    start().catch((e) => report("failed", String(e)));
  });
})();
