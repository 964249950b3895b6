import { forwardRef, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from './Icon';

export interface SearchInputProps {
  value: string;
  onChangeText: (text: string) => void;
  placeholder?: string;
  onSubmit?: () => void;
  onKeyDown?: (event: KeyboardEvent<HTMLInputElement>) => void;
  autoFocus?: boolean;
  'aria-controls'?: string;
  'aria-activedescendant'?: string;
}

/** A rounded search field with a clear button while it holds text. */
export const SearchInput = forwardRef<HTMLInputElement, SearchInputProps>(function SearchInput(
  { value, onChangeText, placeholder, onSubmit, onKeyDown, ...aria },
  ref,
) {
  const { t } = useTranslation();
  return (
    <div className="relative h-12 w-full">
      <Icon name="search" size={18} className="pointer-events-none absolute left-4 top-1/2 -translate-y-1/2 text-ink-tertiary" />
      <input
        {...aria}
        ref={ref}
        type="search"
        role={aria['aria-controls'] ? 'combobox' : undefined}
        aria-expanded={aria['aria-controls'] ? true : undefined}
        aria-label={placeholder ?? t('common.searchPlaceholder')}
        value={value}
        placeholder={placeholder ?? t('common.searchPlaceholder')}
        enterKeyHint="search"
        autoCapitalize="none"
        autoCorrect="off"
        autoComplete="off"
        spellCheck={false}
        onChange={(e) => onChangeText(e.target.value)}
        onKeyDown={(e) => {
          onKeyDown?.(e);
          if (!e.defaultPrevented && e.key === 'Enter' && onSubmit) {
            e.preventDefault();
            onSubmit();
          }
        }}
        className="h-12 w-full rounded-2xl bg-surface-secondary pl-11 pr-11 text-base text-ink placeholder:text-ink-tertiary focus:outline focus:outline-2 focus:outline-primary [&::-webkit-search-cancel-button]:hidden"
      />
      {value !== '' && (
        <button
          type="button"
          aria-label={t('common.clear')}
          onClick={() => onChangeText('')}
          className="absolute right-2 top-1/2 flex h-8 w-8 -translate-y-1/2 items-center justify-center rounded-full text-ink-secondary hover:text-ink focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
        >
          <Icon name="x" size={18} />
        </button>
      )}
    </div>
  );
});
