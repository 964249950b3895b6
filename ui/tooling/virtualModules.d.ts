declare module 'virtual:start-texts' {
  const table: Record<string, unknown>;
  export default table;
}
