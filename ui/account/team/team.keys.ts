/** The team's cache keys; an invitation or a removal refreshes the members. */
export const teamKeys = {
  all: ['team'] as const,
  members: () => [...teamKeys.all, 'members'] as const,
  roles: () => [...teamKeys.all, 'roles'] as const,
};
