import { Link } from '@tanstack/react-router';
import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../core/api';
import { useAuthStore } from '../../core/auth';
import { Icon, Input, SectionState, SkeletonRow, Spinner, useConfirmDialog, type IconName } from '../../core/components';
import { FullPage } from '../../core/layout';
import { toast } from '../../core/toast';
import { AccountIcon, HeaderSaveButton, useTouchedErrors, type AccountIconName } from '../me';
import { useDeleteOrganizerLogo, useOrganizerProfile, useUpdateOrganizerProfile, useUploadOrganizerLogo, type OrganizerProfile } from './profile.api';
import {
  DESCRIPTION_MAX,
  logoInitials,
  NAME_MAX,
  profileFormChanged,
  profileFormFrom,
  profileProblems,
  profileSaveBody,
  URL_MAX,
  type ProfileField,
  type ProfileForm,
} from './profileForm';

const MESSAGE_KEYS: Record<string, string> = {
  nameRequired: 'profile.errors.nameRequired',
  nameMax: 'profile.errors.nameMax',
  descriptionMax: 'profile.errors.descriptionMax',
  websiteInvalid: 'profile.errors.websiteInvalid',
  instagramInvalid: 'profile.errors.instagramInvalid',
  telegramInvalid: 'profile.errors.telegramInvalid',
  telegramChatInvalid: 'profile.errors.telegramChatInvalid',
  youtubeInvalid: 'profile.errors.youtubeInvalid',
  phoneInvalid: 'profile.errors.phoneInvalid',
};

function LogoBlock({ profile }: { profile: OrganizerProfile }) {
  const { t } = useTranslation();
  const userName = useAuthStore((s) => s.user?.name);
  const upload = useUploadOrganizerLogo();
  const remove = useDeleteOrganizerLogo();
  const { confirm, dialog } = useConfirmDialog();
  const picker = useRef<HTMLInputElement>(null);
  const busy = upload.isPending || remove.isPending;
  const logo = profile.logo?.url_2x || profile.logo?.url_1x || null;
  const shownName = userName?.trim() || profile.name.trim();

  const pick = () => {
    if (!busy) picker.current?.click();
  };
  const uploadFile = (file: File | undefined) => {
    if (!file) return;
    upload.mutate(file, {
      onSuccess: () => toast.show({ type: 'success', text1: t('profile.toast.logoUploadedTitle') }),
      onError: (error) =>
        toast.show({
          type: 'error',
          text1: t('profile.toast.logoUploadFailedTitle'),
          text2: errorText(error, t('profile.toast.logoUploadFailedBody')),
        }),
    });
  };
  const askRemove = () => {
    if (busy) return;
    confirm({
      title: t('profile.logo.removeConfirmTitle'),
      message: t('profile.logo.removeConfirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('profile.logo.removeConfirmAction'),
          style: 'destructive',
          onPress: () =>
            remove.mutate(undefined, {
              onSuccess: () => toast.show({ type: 'success', text1: t('profile.toast.logoRemovedTitle') }),
              onError: (error) =>
                toast.show({ type: 'error', text1: t('profile.toast.logoRemoveFailedTitle'), text2: errorText(error, t('common.error')) }),
            }),
        },
      ],
    });
  };

  return (
    <div className="flex items-center gap-4">
      <div className="relative h-16 w-16 shrink-0">
        {logo ? (
          <img src={logo} alt="" className="h-16 w-16 rounded-full object-cover" data-testid="profile-logo" />
        ) : (
          <span className="flex h-16 w-16 items-center justify-center rounded-full bg-primary-tint text-xl font-semibold text-primary">
            {logoInitials(profile.name, userName)}
          </span>
        )}
        <button
          type="button"
          onClick={pick}
          aria-label={t(logo ? 'profile.logo.replaceAction' : 'profile.logo.uploadAction')}
          className="absolute -bottom-0.5 -right-0.5 flex h-6 w-6 items-center justify-center rounded-full border-2 border-surface bg-primary text-white"
        >
          {busy ? <Spinner size={12} tone="light" /> : <Icon name="plus" size={14} />}
        </button>
      </div>
      <div className="min-w-0 flex-1">
        {shownName && <p className="truncate text-lg font-semibold text-ink">{shownName}</p>}
        <div className="flex flex-wrap gap-3">
          <button type="button" onClick={pick} className="text-sm font-semibold text-primary hover:underline">
            {busy ? t('profile.logo.uploading') : t(logo ? 'profile.logo.replaceAction' : 'profile.logo.uploadAction')}
          </button>
          {logo && (
            <button type="button" onClick={askRemove} className="text-sm text-danger hover:underline">
              {t('profile.logo.removeAction')}
            </button>
          )}
        </div>
      </div>
      <input
        ref={picker}
        type="file"
        accept="image/jpeg,image/png,image/webp,image/heic,image/heif"
        className="hidden"
        data-testid="logo-file"
        onChange={(e) => {
          uploadFile(e.target.files?.[0]);
          e.target.value = '';
        }}
      />
      {dialog}
    </div>
  );
}

const SOCIAL: readonly { field: ProfileField; icon: AccountIconName; labelKey: string; placeholderKey: string; url?: boolean; tel?: boolean }[] = [
  { field: 'contact_instagram', icon: 'instagram', labelKey: 'profile.field.instagramLabel', placeholderKey: 'profile.field.instagramPlaceholder' },
  { field: 'contact_telegram', icon: 'send', labelKey: 'profile.field.telegramLabel', placeholderKey: 'profile.field.telegramPlaceholder' },
  { field: 'contact_telegram_chat', icon: 'message-circle', labelKey: 'profile.field.telegramChatLabel', placeholderKey: 'profile.field.telegramChatPlaceholder' },
  { field: 'contact_youtube', icon: 'youtube', labelKey: 'profile.field.youtubeLabel', placeholderKey: 'profile.field.youtubePlaceholder', url: true },
  { field: 'contact_phone', icon: 'phone', labelKey: 'profile.field.phoneLabel', placeholderKey: 'profile.field.phonePlaceholder', tel: true },
];

/** What guests see about the organizer on the public event pages. */
export function ProfileScreen() {
  const { t } = useTranslation();
  const profile = useOrganizerProfile();
  const update = useUpdateOrganizerProfile();
  const [saved, setSaved] = useState<ProfileForm | null>(null);
  const [form, setForm] = useState<ProfileForm>(() => profileFormFrom(undefined));
  if (!saved && profile.data) {
    const loaded = profileFormFrom(profile.data);
    setSaved(loaded);
    setForm(loaded);
  }
  const messages = useMemo(() => {
    const out: Partial<Record<ProfileField, string>> = {};
    for (const [field, problem] of Object.entries(profileProblems(form)) as [ProfileField, string][])
      out[field] = t(MESSAGE_KEYS[problem]!, { max: field === 'name' ? NAME_MAX : DESCRIPTION_MAX });
    return out;
  }, [form, t]);
  const errors = useTouchedErrors(messages);
  const changed = saved !== null && profileFormChanged(form, saved);

  const save = () => {
    if (update.isPending || !changed) return;
    errors.touchAll();
    if (!errors.valid) return;
    update.mutate(profileSaveBody(form), {
      onSuccess: (answer) => {
        const next = profileFormFrom(answer);
        setSaved(next);
        setForm(next);
        errors.reset();
        toast.show({ type: 'success', text1: t('profile.toast.savedTitle'), text2: t('profile.toast.savedBody') });
      },
      onError: (error) =>
        toast.show({ type: 'error', text1: t('profile.toast.saveFailedTitle'), text2: errorText(error, t('profile.toast.saveFailedBody')) }),
    });
  };

  const field = (name: ProfileField) => ({
    value: form[name],
    onChange: (e: { target: { value: string } }) => setForm((f) => ({ ...f, [name]: e.target.value })),
    onBlur: () => errors.touch(name),
    error: errors.shown[name],
    autoCapitalize: 'none',
    autoCorrect: 'off',
  });

  return (
    <FullPage
      title={t('profile.title')}
      fallback="/"
      actions={<HeaderSaveButton label={t('profile.save')} onPress={save} disabled={!changed} saving={update.isPending} />}
    >
      <div className="mx-auto flex w-full max-w-[640px] flex-col gap-5 px-6 py-6">
        <p className="text-sm text-ink-secondary">{t('profile.subtitle')}</p>
        {!profile.data && profile.isError ? (
          <SectionState
            icon="alert-triangle"
            title={t('common.error')}
            description={t('profile.error.description')}
            actionLabel={t('common.retry')}
            onActionPress={() => void profile.refetch()}
          />
        ) : !profile.data ? (
          <div>
            {[72, 56, 56, 120, 56].map((h, i) => (
              <SkeletonRow key={i} height={h} />
            ))}
          </div>
        ) : (
          <form
            className="flex flex-col gap-5"
            noValidate
            onSubmit={(e) => {
              e.preventDefault();
              save();
            }}
          >
            <LogoBlock profile={profile.data} />
            <Input
              label={t('profile.field.nameLabel')}
              placeholder={t('profile.field.namePlaceholder')}
              maxLength={NAME_MAX}
              {...field('name')}
              autoCapitalize="sentences"
            />
            <div className="flex flex-col gap-1">
              <Input
                label={t('profile.field.descriptionLabel')}
                placeholder={t('profile.field.descriptionPlaceholder')}
                multiline
                numberOfLines={4}
                maxLength={DESCRIPTION_MAX}
                {...field('description')}
              />
              <p className="self-end text-xs text-ink-secondary">
                {t('profile.field.descriptionCounter', { current: form.description.length, max: DESCRIPTION_MAX })}
              </p>
            </div>
            <Input
              label={t('profile.field.websiteLabel')}
              icon="globe"
              placeholder={t('profile.field.websitePlaceholder')}
              inputMode="url"
              maxLength={URL_MAX}
              {...field('contact_url')}
            />
            <h2 className="text-xs font-semibold uppercase tracking-wide text-ink-secondary">{t('profile.section.social')}</h2>
            {SOCIAL.map((s) => (
              <div key={s.field} className="flex items-start gap-3">
                <AccountIcon name={s.icon} size={20} className="mt-11 shrink-0 text-ink-secondary" />
                <Input
                  label={t(s.labelKey)}
                  placeholder={t(s.placeholderKey)}
                  inputMode={s.url ? 'url' : s.tel ? 'tel' : undefined}
                  maxLength={s.url ? URL_MAX : undefined}
                  {...field(s.field)}
                />
              </div>
            ))}
            <h2 className="text-xs font-semibold uppercase tracking-wide text-ink-secondary">{t('profile.section.domain')}</h2>
            <div className="flex flex-col gap-1">
              <Link
                to="/settings/domain"
                className="flex items-center gap-3 rounded-2xl border border-line px-4 py-3.5 hover:bg-surface-secondary focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary"
              >
                <AccountIcon name="external-link" className="shrink-0 text-ink-secondary" />
                <span className="flex-1 text-base text-ink">{t('profile.domain.manage')}</span>
                <Icon name={'chevron-right' satisfies IconName} size={18} className="text-ink-tertiary" />
              </Link>
              <p className="text-xs text-ink-secondary">{t('profile.domain.manageHint')}</p>
            </div>
            <button type="submit" hidden />
          </form>
        )}
      </div>
    </FullPage>
  );
}
