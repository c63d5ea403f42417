import { describe, expect, it } from "vitest";
import type { Database } from "./database";
import { projectRoutines } from "./projects";

function recordingDatabase(rows: unknown[] = []) {
  const sent: [string, unknown[]][] = [];
  const db = {
    async execute(query: string, values: unknown[] = []) {
      sent.push([query, values]);
      return { rowsAffected: 1, lastInsertId: 0 };
    },
    async select(query: string, values: unknown[] = []) {
      sent.push([query, values]);
      return rows;
    },
  } as unknown as Database;
  return { sent, routines: projectRoutines(async () => db) };
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const ISO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

describe("project routines", () => {
  it("creates a project with a new id, the empty description and an ISO timestamp", async () => {
    const { sent, routines } = recordingDatabase();
    const project = await routines.createProject("Cup Final");
    expect(project.id).toMatch(UUID);
    expect(project.created_at).toMatch(ISO);
    expect(project).toMatchObject({ name: "Cup Final", description: "" });
    expect(sent).toEqual([
      [
        "INSERT INTO projects (id, name, description, created_at) VALUES ($1, $2, $3, $4)",
        [project.id, "Cup Final", "", project.created_at],
      ],
    ]);
  });

  it.each([
    {
      what: "list",
      run: (r: ReturnType<typeof projectRoutines>) => r.listProjects(),
      sent: [["SELECT * FROM projects ORDER BY created_at DESC", []]],
    },
    {
      what: "find one",
      run: (r: ReturnType<typeof projectRoutines>) => r.findProject("p1"),
      sent: [["SELECT * FROM projects WHERE id = $1", ["p1"]]],
    },
    {
      what: "rename only",
      run: (r: ReturnType<typeof projectRoutines>) => r.updateProject("p1", "New"),
      sent: [["UPDATE projects SET name = $1 WHERE id = $2", ["New", "p1"]]],
    },
    {
      what: "rename with a description, even an empty one",
      run: (r: ReturnType<typeof projectRoutines>) => r.updateProject("p1", "New", ""),
      sent: [["UPDATE projects SET name = $1, description = $2 WHERE id = $3", ["New", "", "p1"]]],
    },
    {
      what: "delete: links first, then the project",
      run: (r: ReturnType<typeof projectRoutines>) => r.deleteProject("p1"),
      sent: [
        ["DELETE FROM project_videos WHERE project_id = $1", ["p1"]],
        ["DELETE FROM projects WHERE id = $1", ["p1"]],
      ],
    },
  ])("$what", async ({ run, sent: expected }) => {
    const { sent, routines } = recordingDatabase([{ id: "p1" }]);
    await run(routines);
    expect(sent).toEqual(expected);
  });
});
