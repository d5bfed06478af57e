// The phone table and the two syllable inventories. The phone pair of every syllable is derived
// from its written form at compile time by the spelling rules below, so the tables cannot drift
// from the forms; a form that yields no table phone fails the build.
#include "karavel/speech/chinese_inventory.h"

#include <array>

namespace karavel::speech {
namespace {

// Ids 1-21 Mandarin initials, 22-80 Mandarin finals, 81-127 English, 128-242 Cantonese.
constexpr std::string_view kPhoneNames[kPhoneCount] = {
    "XX",
    // Mandarin initials
    "z", "c", "s", "j", "q", "x", "zh", "ch", "sh", "r", "b", "p", "f", "d", "t", "g", "k", "h", "m",
    "n", "l",
    // Mandarin finals
    "a", "o", "uo", "e", "i", "u", "v", "ai", "ei", "uei", "ao", "ou", "iou", "ie", "ve", "er", "an",
    "ian", "uan", "van", "en", "in", "uen", "vn", "ang", "iang", "uang", "eng", "ing", "ong", "iong",
    "ueng", "ii", "iii", "ia", "iao", "ua", "uai", "eh", "fm", "fn", "fng", "io", "aor", "ar", "iaor",
    "iar", "ier", "ior", "iour", "or", "our", "uar", "uer", "uor", "ur", "var", "ver", "iai",
    // English
    "s", "dh", "th", "z", "jh", "zh", "ch", "sh", "r", "f", "v", "b", "p", "d", "t", "g", "k", "hh",
    "dr", "tr", "m", "n", "l", "ng", "y", "w", "el", "aa", "ah", "aw", "ay", "oo", "oy", "ao", "ae",
    "eh", "ey", "ar", "ax", "ow", "er", "ih", "ir", "iy", "uh", "ur", "uw",
    // Cantonese
    "aa", "aai", "aak", "aam", "aan", "aang", "aap", "aat", "aau", "ai", "ak", "am", "an", "ang", "ap",
    "at", "au", "b", "c", "d", "e", "ei", "ek", "eng", "eoi", "eon", "eot", "f", "fm", "fng", "g",
    "gw", "h", "i", "iaa", "iai", "iam", "ian", "iap", "iat", "iau", "ie", "ieng", "ieoi", "ieon",
    "ik", "im", "in", "ing", "ioek", "ioeng", "ip", "it", "iu", "iuk", "iung", "iyu", "iyun", "iyut",
    "k", "kw", "l", "m", "n", "ng", "o", "oe", "oek", "oeng", "oi", "ok", "on", "ong", "ot", "ou", "p",
    "s", "t", "u", "uaa", "uaai", "uaak", "uaan", "uaang", "uaat", "uai", "uan", "uang", "uat", "ui",
    "uik", "uing", "uk", "un", "ung", "uo", "uok", "uong", "ut", "yu", "yun", "yut", "z", "ep", "eu",
    "iaai", "iaak", "iaang", "iaap", "iaau", "iek", "io", "uak", "ue", "uet",
};

// Each block is checked at its last id. A name missing or doubled earlier in the list shifts these
// entries and stops the build, and a list too short leaves an empty name at 242.
static_assert(kPhoneNames[80] == "iai" && kPhoneNames[127] == "uw" && kPhoneNames[242] == "uet",
              "the phone table lost its order");

constexpr PhoneId kFirstMandarinFinal = 22;
constexpr PhoneId kFirstCantonesePhone = 128;
constexpr PhoneId kLastMandarinInitial = 21;

constexpr bool IsIn(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

// Consonants: the Mandarin initials, the English phones before "el", and the Cantonese initials.
constexpr bool IsConsonantId(PhoneId id) {
  if (id >= 1 && id <= kLastMandarinInitial) return true;
  if (id >= kFirstEnglishPhone && id <= kLastEnglishPhone) return id < 107;  // 107 is "el"
  // In the Cantonese block the consonants are scattered among the finals, so they are told apart
  // by name. No j or w is listed: CantoneseForm spells those sounds into the final as i and u. Id
  // 0 lies in none of the three blocks and gives false.
  if (id >= kFirstCantonesePhone && id < kPhoneCount) {
    return IsIn(kPhoneNames[id], {"b", "c", "d", "f", "g", "gw", "h", "k", "kw", "l", "m", "n", "ng",
                                  "p", "s", "t", "z"});
  }
  return false;
}

// Meaningful just for ids that IsConsonantId accepts; MakePhoneClasses asks in that order. The
// lists differ per block because a name can repeat with another role: r is sonorant as an English
// phone but not as a Mandarin initial, and gw and kw count in the Cantonese block.
constexpr bool IsSonorantConsonant(PhoneId id) {
  const std::string_view name = kPhoneNames[id];
  if (id <= kLastMandarinInitial) return IsIn(name, {"m", "n", "l"});
  if (id <= kLastEnglishPhone) return IsIn(name, {"r", "m", "n", "l", "ng", "y", "w"});
  return IsIn(name, {"gw", "kw", "l", "m", "n", "ng"});
}

// Starts at 1, so id 0 keeps class 0, the same value an obstruent gets. Every other phone that is
// not a consonant takes both bits, the syllabic fm, fn and fng included: id 22 (a) has both, id 21
// (l) the sonorant bit alone, id 1 (z) none.
constexpr std::array<std::uint8_t, kPhoneCount> MakePhoneClasses() {
  std::array<std::uint8_t, kPhoneCount> classes{};
  for (PhoneId id = 1; id < kPhoneCount; ++id) {
    if (!IsConsonantId(id)) {
      classes[id] = kVowelClass | kSonorantClass;
    } else if (IsSonorantConsonant(id)) {
      classes[id] = kSonorantClass;
    }
  }
  return classes;
}
constexpr auto kPhoneClasses = MakePhoneClasses();

// Written forms in inventory order.
constexpr std::string_view kMandarinForms[] = {
    "a", "ai", "an", "ang", "ao", "ba", "bai", "ban", "bang", "bao", "bei", "ben", "beng", "bi",
    "bian", "biao", "bie", "bin", "bing", "bo", "bu", "ca", "cai", "can", "cang", "cao", "ce",
    "cen", "ceng", "cha", "chai", "chan", "chang", "chao", "che", "chen", "cheng", "chi", "chong",
    "chou", "chu", "chuai", "chuan", "chuang", "chui", "chun", "chuo", "ci", "cong", "cou", "cu",
    "cuan", "cui", "cun", "cuo", "da", "dai", "dan", "dang", "dao", "de", "dei", "den", "deng",
    "di", "dia", "dian", "diao", "die", "ding", "diu", "dong", "dou", "du", "duan", "dui", "dun",
    "duo", "e", "ei", "en", "eng", "er", "fa", "fan", "fang", "fei", "fen", "feng", "fo", "fou",
    "fu", "ga", "gai", "gan", "gang", "gao", "ge", "gei", "gen", "geng", "gong", "gou", "gu", "gua",
    "guai", "guan", "guang", "gui", "gun", "guo", "ha", "hai", "han", "hang", "hao", "he", "hei",
    "hen", "heng", "hong", "hou", "hu", "hua", "huai", "huan", "huang", "hui", "hun", "huo", "ji",
    "jia", "jian", "jiang", "jiao", "jie", "jin", "jing", "jiong", "jiu", "ju", "juan", "jue",
    "jun", "ka", "kai", "kan", "kang", "kao", "ke", "kei", "ken", "keng", "kong", "kou", "ku",
    "kua", "kuai", "kuan", "kuang", "kui", "kun", "kuo", "la", "lai", "lan", "lang", "lao", "le",
    "lei", "leng", "li", "lia", "lian", "liang", "liao", "lie", "lin", "ling", "liu", "lo", "long",
    "lou", "lu", "luan", "lue", "lun", "luo", "lv", "lve", "ma", "mai", "man", "mang", "mao", "me",
    "mei", "men", "meng", "mi", "mian", "miao", "mie", "min", "ming", "miu", "mo", "mou", "mu",
    "na", "nai", "nan", "nang", "nao", "ne", "nei", "nen", "neng", "ni", "nian", "niang", "niao",
    "nie", "nin", "ning", "niu", "nong", "nou", "nu", "nuan", "nue", "nuo", "nv", "o", "ou", "pa",
    "pai", "pan", "pang", "pao", "pei", "pen", "peng", "pi", "pian", "piao", "pie", "pin", "ping",
    "po", "pou", "pu", "qi", "qia", "qian", "qiang", "qiao", "qie", "qin", "qing", "qiong", "qiu",
    "qu", "quan", "que", "qun", "ran", "rang", "rao", "re", "ren", "reng", "ri", "rong", "rou",
    "ru", "rua", "ruan", "rui", "run", "ruo", "sa", "sai", "san", "sang", "sao", "se", "sen",
    "seng", "sha", "shai", "shan", "shang", "shao", "she", "shei", "shen", "sheng", "shi", "shou",
    "shu", "shua", "shuai", "shuan", "shuang", "shui", "shun", "shuo", "si", "song", "sou", "su",
    "suan", "sui", "sun", "suo", "ta", "tai", "tan", "tang", "tao", "te", "tei", "teng", "ti",
    "tian", "tiao", "tie", "ting", "tong", "tou", "tu", "tuan", "tui", "tun", "tuo", "wa", "wai",
    "wan", "wang", "wei", "wen", "weng", "wo", "wu", "xi", "xia", "xian", "xiang", "xiao", "xie",
    "xin", "xing", "xiong", "xiu", "xu", "xuan", "xue", "xun", "ya", "yan", "yang", "yao", "ye",
    "yi", "yin", "ying", "yo", "yong", "you", "yu", "yuan", "yue", "yun", "za", "zai", "zan",
    "zang", "zao", "ze", "zei", "zen", "zeng", "zha", "zhai", "zhan", "zhang", "zhao", "zhe",
    "zhei", "zhen", "zheng", "zhi", "zhong", "zhou", "zhu", "zhua", "zhuai", "zhuan", "zhuang",
    "zhui", "zhun", "zhuo", "zi", "zong", "zou", "zu", "zuan", "zui", "zun", "zuo", "cei", "chua",
    "fiao", "nun", "hm", "hng", "fm", "fn", "fng", "eh", "b", "p", "m", "f", "d", "t", "n", "l",
    "g", "k", "h", "j", "q", "x", "zh", "ch", "sh", "r", "z", "c", "s", "i", "u", "v", "ia", "ie",
    "iao", "iu", "ian", "in", "iang", "ing", "io", "iong", "ua", "uo", "uai", "ui", "uan", "un",
    "uang", "ueng", "ve", "van", "vn", "yai", "aor", "ar", "baor", "bar", "ber", "biaor", "biar",
    "bier", "bor", "bur", "caor", "car", "cer", "chaor", "char", "cher", "chor", "chour", "chuar",
    "chuer", "chuor", "chur", "cor", "cour", "cuar", "cuer", "cuor", "cur", "daor", "dar", "der",
    "diaor", "diar", "dier", "diur", "dor", "dour", "duar", "duer", "duor", "dur", "far", "fer",
    "fiaor", "for", "four", "fur", "gaor", "gar", "ger", "gor", "gour", "guar", "guer", "guor",
    "gur", "haor", "har", "her", "hor", "hour", "huar", "huer", "huor", "hur", "jiaor", "jiar",
    "jier", "jior", "jiour", "juar", "juer", "kaor", "kar", "ker", "kor", "kour", "kuar", "kuer",
    "kuor", "kur", "laor", "lar", "ler", "liaor", "liar", "lier", "liour", "lor", "lour", "luar",
    "luer", "luor", "lur", "lver", "maor", "mar", "mer", "miaor", "miar", "mier", "miour", "mor",
    "mour", "mur", "naor", "nar", "ner", "niaor", "niar", "nier", "niour", "nor", "nour", "nuar",
    "nuer", "nuor", "nur", "nver", "or", "our", "paor", "par", "per", "piaor", "piar", "pier",
    "por", "pour", "pur", "qiaor", "qiar", "qier", "qior", "qiour", "quar", "quer", "raor", "rar",
    "rer", "ror", "rour", "ruar", "ruer", "ruor", "rur", "saor", "sar", "ser", "shaor", "shar",
    "sher", "shour", "shuar", "shuer", "shuor", "shur", "sor", "sour", "suar", "suer", "suor",
    "sur", "taor", "tar", "ter", "tiaor", "tiar", "tier", "tor", "tour", "tuar", "tuer", "tuor",
    "tur", "war", "wer", "wor", "wur", "xiaor", "xiar", "xier", "xior", "xiour", "xuar", "xuer",
    "yaor", "yar", "yer", "yor", "your", "yuar", "yuer", "zaor", "zar", "zer", "zhaor", "zhar",
    "zher", "zhor", "zhour", "zhuar", "zhuer", "zhuor", "zhur", "zor", "zour", "zuar", "zuer",
    "zuor", "zur", "beh", "deh", "hi", "heh", "keh", "ki", "geh", "gi", "meh", "neh", "peh", "ra",
    "reh", "rI", "sI", "teh", "zI", "ong",
};

// The position of a form is its syllable index, which SetSyllable decodes from a code, so an entry
// put in the middle would shift the meaning of every later code. Order also decides shared phones:
// gu stands before gwu, so a search by phones answers gu.
constexpr std::string_view kCantoneseForms[] = {
    "aa", "aai", "aak", "aam", "aan", "aang", "aap", "aat", "aau", "ai", "ak", "am", "an", "ang",
    "au", "baa", "baai", "baak", "baan", "baang", "baat", "baau", "bai", "bak", "bam", "ban",
    "bang", "bat", "be", "bei", "bek", "beng", "bik", "bin", "bing", "bit", "biu", "bo", "bok",
    "bong", "bou", "bui", "buk", "bun", "bung", "but", "caa", "caai", "caak", "caam", "caan",
    "caang", "caap", "caat", "caau", "cai", "cak", "cam", "can", "cang", "cap", "cat", "cau", "ce",
    "cek", "ceng", "ceoi", "ceon", "ceot", "ci", "cik", "cim", "cin", "cing", "cip", "cit", "ciu",
    "co", "coek", "coeng", "coi", "cok", "cong", "cou", "cuk", "cung", "cyu", "cyun", "cyut", "daa",
    "daai", "daak", "daam", "daan", "daap", "daat", "dai", "dak", "dam", "dan", "dang", "dat",
    "dau", "de", "dei", "dek", "deng", "deoi", "deon", "deot", "dik", "dim", "din", "ding", "dip",
    "dit", "diu", "do", "doe", "doek", "doi", "dok", "dong", "dou", "du", "duk", "dun", "dung",
    "dyun", "dyut", "e", "ei", "faa", "faai", "faan", "faat", "fai", "fan", "fang", "fat", "fau",
    "fe", "fei", "fo", "fok", "fong", "fu", "fui", "fuk", "fun", "fung", "fut", "gaa", "gaai",
    "gaak", "gaam", "gaan", "gaang", "gaap", "gaat", "gaau", "gai", "gam", "gan", "gang", "gap",
    "gat", "gau", "ge", "gei", "geng", "geoi", "gik", "gim", "gin", "ging", "gip", "git", "giu",
    "go", "goe", "goek", "goeng", "goi", "gok", "gon", "gong", "got", "gou", "gu", "gui", "guk",
    "gun", "gung", "gwaa", "gwaai", "gwaak", "gwaan", "gwaang", "gwaat", "gwai", "gwan", "gwang",
    "gwat", "gwik", "gwing", "gwo", "gwok", "gwon", "gwong", "gyun", "gyut", "haa", "haai", "haak",
    "haam", "haan", "haang", "haap", "haat", "haau", "hai", "hak", "ham", "han", "hang", "hap",
    "hat", "hau", "hei", "hek", "heng", "heoi", "him", "hin", "hing", "hip", "hit", "hiu", "hm",
    "hng", "ho", "hoe", "hoeng", "hoi", "hok", "hon", "hong", "hot", "hou", "huk", "hung", "hyun",
    "hyut", "jaa", "jai", "jam", "jan", "jap", "jat", "jau", "je", "jeng", "jeoi", "jeon", "ji",
    "jik", "jim", "jin", "jing", "jip", "jit", "jiu", "joek", "joeng", "juk", "jung", "jyu", "jyun",
    "jyut", "kaa", "kaai", "kaak", "kaat", "kaau", "kai", "kam", "kan", "kang", "kap", "kat", "kau",
    "ke", "kei", "kek", "keoi", "kik", "kim", "kin", "king", "kit", "kiu", "ko", "koek", "koeng",
    "koi", "kok", "kong", "ku", "kui", "kuk", "kung", "kut", "kwaa", "kwaai", "kwaang", "kwai",
    "kwan", "kwik", "kwok", "kwong", "kwui", "kyun", "kyut", "laa", "laai", "laak", "laam", "laan",
    "laang", "laap", "laat", "laau", "lai", "lak", "lam", "lang", "lap", "lat", "lau", "le", "lei",
    "lek", "leng", "leoi", "leon", "leot", "li", "lik", "lim", "lin", "ling", "lip", "lit", "liu",
    "lo", "loek", "loeng", "loi", "lok", "long", "lou", "lui", "luk", "lung", "lyun", "lyut", "m",
    "maa", "maai", "maak", "maan", "maang", "maat", "maau", "mai", "mak", "man", "mang", "mat",
    "mau", "me", "mei", "meng", "mi", "mik", "min", "ming", "mit", "miu", "mo", "mok", "mong",
    "mot", "mou", "mui", "muk", "mun", "mung", "mut", "naa", "naai", "naam", "naan", "naap", "naat",
    "naau", "nai", "nam", "nan", "nang", "nap", "nat", "nau", "ne", "nei", "neoi", "neot", "ng",
    "ngaa", "ngaai", "ngaak", "ngaam", "ngaan", "ngaang", "ngaap", "ngaat", "ngaau", "ngai", "ngak",
    "ngam", "ngan", "ngang", "ngap", "ngat", "ngau", "ngit", "ngo", "ngoi", "ngok", "ngon", "ngong",
    "ngou", "nguk", "ngung", "ni", "nik", "nim", "nin", "ning", "nip", "niu", "no", "noeng", "noi",
    "nok", "nong", "nou", "nuk", "nung", "nyun", "o", "oi", "ok", "on", "ong", "ou", "paa", "paai",
    "paak", "paan", "paang", "paau", "pai", "pan", "pang", "pat", "pau", "pei", "pek", "peng",
    "pik", "pin", "ping", "pit", "piu", "po", "pok", "pong", "pou", "pui", "puk", "pun", "pung",
    "put", "saa", "saai", "saak", "saam", "saan", "saang", "saap", "saat", "saau", "sai", "sak",
    "sam", "san", "sang", "sap", "sat", "sau", "se", "sei", "sek", "seng", "seoi", "seon", "seot",
    "si", "sik", "sim", "sin", "sing", "sip", "sit", "siu", "so", "soek", "soeng", "soi", "sok",
    "song", "sot", "sou", "suk", "sung", "syu", "syun", "syut", "taa", "taai", "taam", "taan",
    "taap", "taat", "tai", "tam", "tan", "tang", "tau", "tek", "teng", "teoi", "teon", "tik", "tim",
    "tin", "ting", "tip", "tit", "tiu", "to", "toe", "toi", "tok", "tong", "tou", "tuk", "tung",
    "tyun", "tyut", "uk", "ung", "waa", "waai", "waak", "waan", "waang", "waat", "wai", "wan",
    "wang", "wat", "wik", "wing", "wo", "wok", "wong", "wu", "wui", "wun", "wut", "zaa", "zaai",
    "zaak", "zaam", "zaan", "zaang", "zaap", "zaat", "zaau", "zai", "zak", "zam", "zan", "zang",
    "zap", "zat", "zau", "ze", "zek", "zeng", "zeoi", "zeon", "zeot", "zi", "zik", "zim", "zin",
    "zing", "zip", "zit", "ziu", "zo", "zoek", "zoeng", "zoi", "zok", "zong", "zou", "zuk", "zung",
    "zyu", "zyun", "zyut", "ap", "at", "bau", "bu", "cun", "daang", "daau", "dap", "deu", "di",
    "doeng", "eot", "faau", "fik", "fit", "fiu", "gak", "gep", "gut", "gwe", "gwi", "gwit", "he",
    "jaak", "jaang", "jaap", "jaau", "jo", "kaam", "kaan", "kaap", "kak", "kip", "koe", "kwaak",
    "kwaan", "kwaat", "lan", "loe", "mam", "naang", "nak", "neng", "paat", "pak", "pe", "soe",
    "taau", "tap", "ti", "wak", "we", "wet", "dut", "gwu", "gwui", "gwut", "soen",
};

static_assert(std::size(kMandarinForms) == kMandarinSyllableCount);
static_assert(std::size(kCantoneseForms) == kCantoneseSyllableCount);

// A short spelling being put together at compile time.
struct Spelling {
  // Eight characters hold the longest spelling built here; writing past them during constant
  // evaluation would stop the build.
  char text[8]{};
  std::size_t size = 0;

  constexpr Spelling() = default;
  constexpr Spelling(std::string_view a, std::string_view b = {}) {
    for (char ch : a) text[size++] = ch;
    for (char ch : b) text[size++] = ch;
  }
  // The view points into this object, so it must not outlive it. In MandarinFinal the temporary
  // lives until the call it is passed to has returned a Spelling of its own.
  constexpr std::string_view view() const { return {text, size}; }
};

// The phone named so among ids [first, last], or 0.
constexpr PhoneId FindPhone(std::string_view name, PhoneId first, PhoneId last) {
  // The range matters because blocks reuse names: s is id 3 as a Mandarin initial, id 81 in
  // English, and appears again in the Cantonese block. An empty name matches nothing and gives 0,
  // which stands for no initial.
  for (PhoneId id = first; id <= last; ++id) {
    if (kPhoneNames[id] == name) return id;
  }
  return kNoPhone;
}
constexpr PhoneId MandarinPhone(std::string_view name) { return FindPhone(name, 1, kFirstEnglishPhone - 1); }
constexpr PhoneId CantonesePhone(std::string_view name) { return FindPhone(name, kFirstCantonesePhone, kPhoneCount - 1); }

// Holds names instead of ids; they are resolved later within the syllable's own language. An empty
// initial means the syllable begins with its final.
struct PhonePair {
  std::string_view initial;
  std::string_view final;
};

struct OwnPair {
  std::string_view form;
  PhonePair pair;
};

// Mandarin rows whose phones do not follow from the spelling rules.
constexpr OwnPair kMandarinOwnPairs[] = {
    {"hm", {"h", "fm"}},   {"hng", {"h", "fng"}}, {"fm", {"", "fm"}},   {"fn", {"", "fn"}},
    {"fng", {"", "fng"}},  {"eh", {"", "eh"}},    {"yai", {"", "ie"}},  {"beh", {"b", "eh"}},
    {"deh", {"d", "eh"}},  {"heh", {"h", "eh"}},  {"keh", {"k", "eh"}}, {"geh", {"g", "eh"}},
    {"meh", {"m", "eh"}},  {"neh", {"n", "eh"}},  {"peh", {"p", "eh"}}, {"reh", {"r", "eh"}},
    {"teh", {"t", "eh"}},  {"hi", {"h", "i"}},    {"ki", {"k", "i"}},   {"gi", {"g", "i"}},
    {"ra", {"r", "a"}},    {"rI", {"r", "i"}},    {"sI", {"s", "i"}},   {"zI", {"z", "i"}},
    {"ong", {"", "ong"}},
};

// Cantonese rows (mostly the later ones) that take the nearest existing final.
constexpr OwnPair kCantoneseOwnPairs[] = {
    {"m", {"", "fm"}},        {"ng", {"", "fng"}},     {"hm", {"h", "fm"}},     {"hng", {"h", "fng"}},
    {"deu", {"d", "au"}},     {"gep", {"g", "e"}},     {"gwe", {"g", "uaa"}},   {"gwi", {"g", "ui"}},
    {"gwit", {"g", "ut"}},    {"gwon", {"g", "uaan"}}, {"gwu", {"g", "u"}},     {"gwui", {"g", "ui"}},
    {"gwut", {"g", "ut"}},    {"jaak", {"", "iaa"}},   {"jaang", {"", "ioeng"}}, {"jo", {"", "iu"}},
    {"wak", {"", "uat"}},     {"we", {"", "uaa"}},     {"wet", {"", "uat"}},    {"soen", {"s", "eon"}},
};

constexpr const OwnPair* FindOwnPair(std::string_view form, const OwnPair* first, const OwnPair* last) {
  for (; first != last; ++first) {
    if (first->form == form) return first;
  }
  return nullptr;
}

// The empty check is needed: front on an empty view is undefined, and a bare initial such as b
// leaves no rest at all.
constexpr bool StartsWith(std::string_view text, char ch) { return !text.empty() && text.front() == ch; }

// The pinyin final of the rest after the initial, with the standard restorations.
constexpr Spelling MandarinFinal(std::string_view initial, std::string_view rest) {
  // A leading y is spelling, not a phone of its own, and stands for an i or v. It is taken off
  // just when no initial was found; the inner call gets a text that starts with i, so it goes no
  // deeper.
  if (initial.empty() && StartsWith(rest, 'y')) {
    rest.remove_prefix(1);                                   // ya -> ia, yi -> i, yu -> v
    // yuan gives van and yue gives ve, while yu alone gives v.
    if (StartsWith(rest, 'u')) return Spelling("v", rest.substr(1));
    if (StartsWith(rest, 'i')) return Spelling(rest);
    return MandarinFinal("", Spelling("i", rest).view());   // you -> iou
  }
  // The same for w and u: wen becomes uen, wo becomes uo, and wu stays u because its vowel is
  // already written.
  if (initial.empty() && StartsWith(rest, 'w')) {
    rest.remove_prefix(1);                                   // wu -> u, wei -> uei
    if (StartsWith(rest, 'u')) return Spelling(rest);
    return MandarinFinal("", Spelling("u", rest).view());
  }
  // After j, q and x a written u means v: juan gives van, xun gives vn. This has to come before
  // the un rule below, which would turn xun into uen.
  if (IsIn(initial, {"j", "q", "x"}) && StartsWith(rest, 'u')) return Spelling("v", rest.substr(1));
  // The i after these initials is a final of its own: zhi gets iii, id 55, while li gets i, id 26.
  if (IsIn(initial, {"zh", "ch", "sh", "r"}) && rest == "i") return Spelling("iii");
  // Likewise si gets ii, id 54. The separate rows rI, sI and zI are own pairs with the plain i,
  // found before these rules are reached.
  if (IsIn(initial, {"z", "c", "s"}) && rest == "i") return Spelling("ii");
  if (IsIn(initial, {"l", "n"}) && rest == "ue") return Spelling("ve");
  // Pinyin shortens iou to iu; substr(2) keeps the r of a retroflex form, so liu gives iou and
  // diur gives iour.
  if (rest == "iu" || rest == "iur") return Spelling("iou", rest.substr(2));
  if (rest == "ui") return Spelling("uei");
  if (rest == "un") return Spelling("uen");
  return Spelling(rest);
}

constexpr SyllableForm MandarinForm(std::string_view form) {
  // Own pairs are tried first, since the rules would misread some of them: hm would be split into
  // h and a rest m, and no Mandarin final has that name.
  if (const OwnPair* own = FindOwnPair(form, std::begin(kMandarinOwnPairs), std::end(kMandarinOwnPairs))) {
    return {MandarinPhone(own->pair.initial), MandarinPhone(own->pair.final), form};
  }
  std::string_view initial;
  // Takes the longest initial that fits, not the first: zhang begins with z (id 1) and with zh (id
  // 7), and must lose both letters. A form such as an matches none and stays without an initial.
  for (PhoneId id = 1; id <= kLastMandarinInitial; ++id) {
    const std::string_view name = kPhoneNames[id];
    if (form.starts_with(name) && name.size() > initial.size()) initial = name;
  }
  const Spelling final = MandarinFinal(initial, form.substr(initial.size()));
  // An empty spelling becomes no final; anything else is looked up among the finals alone. zhuang
  // ends as initial 7 and final 48, uang. A spelling with no match also gives 0, which
  // EveryFormYieldsPhones turns into a failed build.
  return {initial.empty() ? kNoPhone : MandarinPhone(initial),
          final.size == 0 ? kNoPhone : FindPhone(final.view(), kFirstMandarinFinal, kFirstEnglishPhone - 1), form};
}

constexpr SyllableForm CantoneseForm(std::string_view form) {
  // Catches m, ng, hm and hng before the general split, which would take their consonants as
  // initials and leave no usable final.
  if (const OwnPair* own = FindOwnPair(form, std::begin(kCantoneseOwnPairs), std::end(kCantoneseOwnPairs))) {
    return {own->pair.initial.empty() ? kNoPhone : CantonesePhone(own->pair.initial), CantonesePhone(own->pair.final), form};
  }
  // gw, kw, j and w carry a vowel of the final; they do not double one the rest begins with.
  auto withVowel = [](char vowel, std::string_view rest) {
    // Adds the vowel unless it is written already: waa becomes uaa, but wu stays u; jat becomes
    // iat, but ji stays i. The Spelling copies the letters, so nothing points at the parameter
    // after the return.
    return StartsWith(rest, vowel) ? Spelling(rest) : Spelling(std::string_view(&vowel, 1), rest);
  };
  std::string_view initial;
  Spelling final;
  if (form.starts_with("gw") || form.starts_with("kw")) {
    // Keeps just the g or k; the w lives on as the u of the final, so gwong is g plus uong. The
    // phones gw and kw are not assigned by this function.
    initial = form.substr(0, 1);
    final = withVowel('u', form.substr(2));
  } else if (StartsWith(form, 'j')) {
    // j gives no initial at all, as w does below: joeng is the single final ioeng.
    final = withVowel('i', form.substr(1));
  } else if (StartsWith(form, 'w')) {
    final = withVowel('u', form.substr(1));
  } else {
    // The first match ends the search, so ng has to stand before n, or ngau would become n plus
    // gau. A form such as aa matches none and is a final as a whole.
    for (std::string_view name : {"ng", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "z", "c", "s"}) {
      if (form.starts_with(name)) {
        initial = name;
        break;
      }
    }
    final = Spelling(form.substr(initial.size()));
  }
  PhoneId finalId = kNoPhone;
  for (PhoneId id = kFirstCantonesePhone; id < kPhoneCount; ++id) {
    // Consonants are passed over so that a rest equal to an initial's name, such as m or ng, is
    // not taken for a final.
    if (!IsConsonantId(id) && kPhoneNames[id] == final.view()) {
      finalId = id;
      break;
    }
  }
  return {initial.empty() ? kNoPhone : CantonesePhone(initial), finalId, form};
}

// Row i is derived from form i, so the table keeps the list's numbering. The rule set is passed in
// because both languages share this loop.
template <std::size_t N>
constexpr std::array<SyllableForm, N> MakeInventory(const std::string_view (&forms)[N], SyllableForm (*derive)(std::string_view)) {
  std::array<SyllableForm, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = derive(forms[i]);
  return table;
}

// Being constexpr, the tables are worked out by the compiler; no derivation runs in the program.
// Their written views point at string literals, which last as long as the program.
constexpr auto kMandarin = MakeInventory(kMandarinForms, MandarinForm);
constexpr auto kCantonese = MakeInventory(kCantoneseForms, CantoneseForm);

// Bare initials (421-441) are the only syllables without a final.
constexpr bool EveryFormYieldsPhones() {
  for (std::size_t i = 0; i < kMandarin.size(); ++i) {
    const bool bareInitial = i >= 421 && i <= 441;
    // Fails both ways: for a syllable without a final outside the range, and for one with a final
    // inside it. A form inserted before b therefore stops the build until the range is moved.
    if ((kMandarin[i].final == kNoPhone) != bareInitial) return false;
    if (bareInitial && kMandarin[i].initial == kNoPhone) return false;
  }
  for (const SyllableForm& s : kCantonese) {
    if (s.final == kNoPhone) return false;
  }
  return true;
}
static_assert(EveryFormYieldsPhones(), "a written form yields no table phone");

// Writes the name without a closing zero and returns its length, so the caller must use the
// length. The longest forms, such as zhuang and gwaang, need 6 bytes. An index past the table
// writes nothing and returns 0.
template <std::size_t N>
std::size_t CopyName(const std::array<SyllableForm, N>& table, std::size_t index, char* buffer) {
  if (index >= N) return 0;
  const std::string_view written = table[index].written;
  written.copy(buffer, written.size());
  return written.size();
}

// Exact and case-sensitive: rI and ri are different rows. bytes needs no closing zero.
template <std::size_t N>
std::uint16_t FindByName(const std::array<SyllableForm, N>& table, const char* bytes, std::size_t length) {
  const std::string_view name(bytes, length);
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].written == name) return static_cast<std::uint16_t>(i);
  }
  return kNoSyllableIndex;
}

// The first row wins where several share a pair: wei and the later bare ui both have no initial
// and the final uei, so the answer is wei. Going from index to phones and back can thus end on
// another index.
template <std::size_t N>
std::uint16_t FindByPair(const std::array<SyllableForm, N>& table, PhoneId initial, PhoneId final) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].initial == initial && table[i].final == final) return static_cast<std::uint16_t>(i);
  }
  return kNoSyllableIndex;
}

// A code is (index + 1) * 16 + tone digit. 0xBA4 splits into 186 and 4: index 185, which is lue in
// the Mandarin table, with digit 4. The outputs are always written; for a code without a table row
// they become 0, and so does the return value.
template <std::size_t N>
std::uint8_t SetSyllable(const std::array<SyllableForm, N>& table, std::uint8_t (*toneId)(std::uint8_t),
                         SyllableCode code, PhoneId* initial, PhoneId* final, std::uint8_t* tone) {
  // Codes 1 to 15 have no syllable part; 0 - 1 turns into a huge unsigned index, which the range
  // test rejects.
  const std::size_t index = (code >> 4) - 1;
  if (code == 0 || index >= N) {
    *initial = *final = kNoPhone;
    *tone = 0;
    return 0;
  }
  const std::uint8_t digit = code & 0x0F;
  *initial = table[index].initial;
  *final = table[index].final;
  *tone = toneId(digit);
  // Returns the written digit, while *tone gets the id made from it; digits 10 to 15 come back
  // here although their tone id is 0.
  return digit;
}

}  // namespace

std::string_view PhoneName(PhoneId id) { return id < kPhoneCount ? kPhoneNames[id] : std::string_view(); }
std::uint8_t PhoneClass(PhoneId id) { return id < kPhoneCount ? kPhoneClasses[id] : 0; }
// Id 0 has to be ruled out by hand: its class is 0, and lacking the vowel bit it would pass for a
// consonant.
bool IsConsonantPhone(PhoneId id) { return id != 0 && id < kPhoneCount && !(kPhoneClasses[id] & kVowelClass); }
bool IsVowelPhone(PhoneId id) { return id != 0 && id < kPhoneCount && (kPhoneClasses[id] & kVowelClass); }
bool IsSonorantPhone(PhoneId id) { return id != 0 && id < kPhoneCount && (kPhoneClasses[id] & kSonorantClass); }

// The prefix picks the block, as names repeat: s gives 3 and E:s gives 81. A name without a prefix
// is searched as Mandarin alone, so aa without C: or E: gives 0.
PhoneId FindPhoneByName(std::string_view name) {
  if (name.starts_with("E:")) return FindPhone(name.substr(2), kFirstEnglishPhone, kLastEnglishPhone);
  if (name.starts_with("C:")) return CantonesePhone(name.substr(2));
  return MandarinPhone(name);
}

// Null marks an index past the table. Otherwise the pointer leads into the constant table, so it
// stays valid and is not to be freed.
const SyllableForm* MandarinSyllable(std::size_t index) { return index < kMandarin.size() ? &kMandarin[index] : nullptr; }
const SyllableForm* CantoneseSyllable(std::size_t index) { return index < kCantonese.size() ? &kCantonese[index] : nullptr; }

std::size_t MandarinSyllableName(std::size_t index, char* buffer) { return CopyName(kMandarin, index, buffer); }
std::size_t CantoneseSyllableName(std::size_t index, char* buffer) { return CopyName(kCantonese, index, buffer); }

std::uint16_t FindMandarinSyllableByName(const char* bytes, std::size_t length) { return FindByName(kMandarin, bytes, length); }
std::uint16_t FindCantoneseSyllableByName(const char* bytes, std::size_t length) { return FindByName(kCantonese, bytes, length); }

std::uint16_t FindMandarinSyllable(PhoneId initial, PhoneId final) {
  // lue and lve share their phones; the pair names lue.
  constexpr std::uint16_t kLue = 185;
  // Keeps the answer on index 185 for the shared pair, whatever other rows hold it; the number
  // follows the list order and has to move with it.
  if (initial == kMandarin[kLue].initial && final == kMandarin[kLue].final) return kLue;
  return FindByPair(kMandarin, initial, final);
}
std::uint16_t FindCantoneseSyllable(PhoneId initial, PhoneId final) { return FindByPair(kCantonese, initial, final); }

// Digits 1 to 9 map onto consecutive ids above the base. A code's four bits can hold up to 15, so
// 10 to 15 are caught here and give 0, like digit 0.
std::uint8_t MandarinToneId(std::uint8_t digit) { return digit == 0 || digit > 9 ? 0 : digit + kMandarinToneBase; }
std::uint8_t CantoneseToneId(std::uint8_t digit) { return digit == 0 || digit > 9 ? 0 : digit + kCantoneseToneBase; }

std::uint8_t SetMandarinSyllable(SyllableCode code, PhoneId* initial, PhoneId* final, std::uint8_t* tone) {
  return SetSyllable(kMandarin, MandarinToneId, code, initial, final, tone);
}
std::uint8_t SetCantoneseSyllable(SyllableCode code, PhoneId* initial, PhoneId* final, std::uint8_t* tone) {
  return SetSyllable(kCantonese, CantoneseToneId, code, initial, final, tone);
}

}  // namespace karavel::speech
