import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FullPage } from '../../core/layout';
import { Segments } from '../components/Segments';
import { CustomMethodsList } from '../custom/CustomMethodsList';
import { ProfilesList } from '../profiles/ProfilesList';

type Segment = 'profiles' | 'custom';

/** The payments area: payment profiles and custom payment methods, one segment at a time. */
export function PaymentsScreen() {
  const { t } = useTranslation();
  const [segment, setSegment] = useState<Segment>('profiles');
  return (
    <FullPage title={t('paymentProfiles.title')} fallback="/more">
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-4 px-4 py-5 desktop:px-6">
        <p className="text-sm text-ink-secondary">{t('paymentProfiles.subtitle')}</p>
        <Segments
          label={t('paymentProfiles.title')}
          value={segment}
          onChange={setSegment}
          segments={[
            { value: 'profiles', label: t('paymentProfiles.tabs.profilesShort') },
            { value: 'custom', label: t('paymentProfiles.tabs.customMethodsShort') },
          ]}
        />
        {segment === 'profiles' ? <ProfilesList /> : <CustomMethodsList />}
      </div>
    </FullPage>
  );
}
