// Projects, shown to users as competitions. The four project routines reach the database
// through openDatabase, so the first of them to run creates the tables; the project detail
// page reads its project on a database it loaded itself.
import type { Database } from "./database";
import { newId } from "./ids";
import { openDatabase } from "./open";
import { isoTimestamp } from "./timestamps";

export interface Project {
  id: string;
  name: string;
  description: string | null;
  created_at: string;
}

export const INSERT_PROJECT =
  "INSERT INTO projects (id, name, description, created_at) VALUES ($1, $2, $3, $4)";

// Newest first.
export const SELECT_PROJECTS = "SELECT * FROM projects ORDER BY created_at DESC";

export const SELECT_PROJECT = "SELECT * FROM projects WHERE id = $1";

export const RENAME_PROJECT = "UPDATE projects SET name = $1 WHERE id = $2";

export const UPDATE_PROJECT = "UPDATE projects SET name = $1, description = $2 WHERE id = $3";

// The project's links to library videos, then the project. Its videos, their clips and the
// project's playlists stay.
export const DELETE_PROJECT_STATEMENTS: readonly string[] = [
  "DELETE FROM project_videos WHERE project_id = $1",
  "DELETE FROM projects WHERE id = $1",
];

export function projectRoutines(open: () => Promise<Database>) {
  return {
    async createProject(name: string, description = ""): Promise<Project> {
      const db = await open();
      const project: Project = { id: newId(), name, description, created_at: isoTimestamp() };
      await db.execute(INSERT_PROJECT, [project.id, project.name, description, project.created_at]);
      return project;
    },

    async listProjects(): Promise<Project[]> {
      return (await open()).select<Project>(SELECT_PROJECTS);
    },

    // Null when no row has the id.
    async findProject(id: string): Promise<Project | null> {
      const [row] = await (await open()).select<Project>(SELECT_PROJECT, [id]);
      return row ?? null;
    },

    async updateProject(id: string, name: string, description?: string): Promise<void> {
      const db = await open();
      if (description === undefined) {
        await db.execute(RENAME_PROJECT, [name, id]);
      } else {
        await db.execute(UPDATE_PROJECT, [name, description, id]);
      }
    },

    async deleteProject(id: string): Promise<void> {
      const db = await open();
      for (const statement of DELETE_PROJECT_STATEMENTS) {
        await db.execute(statement, [id]);
      }
    },
  };
}

export const { createProject, listProjects, updateProject, deleteProject } =
  projectRoutines(openDatabase);
