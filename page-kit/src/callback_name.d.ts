// The bridge's rule for a callback name.
export declare function isCallableName(name: unknown): boolean;
export declare function resolveCallable(global: object, name: string): { owner: object; fn: Function } | null;
