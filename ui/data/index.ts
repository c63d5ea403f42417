export * from "./database";
export * from "./ids";
export * from "./open";
export * from "./projects";
export * from "./schema";
export * from "./timestamps";
