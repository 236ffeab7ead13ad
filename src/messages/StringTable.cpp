#include "messages/StringTable.h"

#include "platform/AppError.h"

#include <QHash>

namespace {

const QHash<int, QString>& table() {
    static const QHash<int, QString> strings = {
        // Who to contact: named in the system-error report and on the start-up screen.
        {101, QStringLiteral("開発ﾁｰﾑ")},
        {102, QStringLiteral("Vorquel")},
        {103, QStringLiteral("Freeware, as is.")},
        {105, QStringLiteral("Windows 95")},
        // The tips: their number, then each as its title, a line feed and its body.
        {200, QStringLiteral("32")},
        {201, QStringLiteral(
                  "ｳｨﾝﾄﾞｳを最前面に表示\nSetWindowPos に HWND_TOPMOST "
                  "を渡せば、そのｳｨﾝﾄﾞｳはいつでも一番上に表示されます。元に戻すときは HWND_NOTOPMOST "
                  "を渡しましょう。位置やｻｲｽﾞを変えたくなければ SWP_NOMOVE と SWP_NOSIZE もお忘れなく。")},
        {202, QStringLiteral("ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳの獲得\n32ﾋﾞｯﾄ版の Windows では、GetForegroundWindow "
                             "でﾌｫｱｸﾞﾗｳﾝﾄﾞｳｨﾝﾄﾞｳのﾊﾝﾄﾞﾙが取れます。GetActiveWindow "
                             "が返すのは自分のｽﾚｯﾄﾞのｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳだけ。この違いは押さえておきましょう。")},
        {203, QStringLiteral("Windowsﾃﾞｨﾚｸﾄﾘの獲得\nWindows ﾃﾞｨﾚｸﾄﾘは GetWindowsDirectory "
                             "で取れます。ﾊﾞｯﾌｧを用意して渡し、戻り値の長さで切り詰めるのがｺﾂ。環境変数 "
                             "windir を読むという手もあります。")},
        {204, QStringLiteral("ﾘｽﾄﾎﾞｯｸｽ、水平ｽｸﾛｰﾙﾊﾞｰ\nﾘｽﾄﾎﾞｯｸｽに水平ｽｸﾛｰﾙﾊﾞｰを出したい、という質問は何度も何"
                             "度も出てきます。答えは簡単、SendMessage で LB_SETHORIZONTALEXTENT "
                             "を送って、ｽｸﾛｰﾙできる幅をﾋﾟｸｾﾙで教えてやるだけです。")},
        {205,
         QStringLiteral(
             "他ｱﾌﾟﾘの終了\nほかのｱﾌﾟﾘを終わらせたいときは、そのｳｨﾝﾄﾞｳを FindWindow で探して、PostMessage で "
             "WM_SYSCOMMAND を SC_CLOSE 付きで送ります。Alt+F4 のｷｰ入力を送っても同じように閉じられます。")},
        {206, QStringLiteral("親ｳｨﾝﾄﾞｳの変更\nSetParent "
                             "を使うと、ｳｨﾝﾄﾞｳの親を取り替えられます。たとえばﾚﾎﾟｰﾄﾂｰﾙのﾌﾟﾚﾋﾞｭｰｳｨﾝﾄﾞｳを自分の"
                             "ﾌｫｰﾑの子にして表示できます。ただし新しい親を閉じる前に、子は元の親に戻すか閉じ"
                             "ておくこと。でないとｳｨﾝﾄﾞｳの関係が壊れます。")},
        {207, QStringLiteral("Windows終了ﾀﾞｲｱﾛｸﾞ\nﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬのｳｨﾝﾄﾞｳ (ｸﾗｽ名は Progman) を FindWindow "
                             "で探して WM_CLOSE を送ると、Windows の終了ﾀﾞｲｱﾛｸﾞが出てきます。")},
        {208, QStringLiteral(
                  "ﾘｽﾄﾎﾞｯｸｽ、複数列の整列\nﾘｽﾄﾎﾞｯｸｽの列をきれいにそろえたいなら、項目をﾀﾌﾞ文字で区切っておき"
                  "、LB_SETTABSTOPS を送ってﾀﾌﾞ位置を決めます。位置はﾀﾞｲｱﾛｸﾞﾍﾞｰｽ単位で指定するので注意。")},
        {209, QStringLiteral("ﾃｷｽﾄﾎﾞｯｸｽ、変更ﾁｪｯｸ\nﾃｷｽﾄﾎﾞｯｸｽが書き換えられたかどうかは、Change "
                             "ｲﾍﾞﾝﾄでﾌﾗｸﾞを立てなくても、EM_GETMODIFY を送れば分かります。保存したら "
                             "EM_SETMODIFY でﾌﾗｸﾞを戻しておきましょう。")},
        {210, QStringLiteral("ｺﾝﾎﾞﾎﾞｯｸｽ、ﾘｽﾄの制御\nｺﾝﾎﾞﾎﾞｯｸｽのﾄﾞﾛｯﾌﾟﾀﾞｳﾝﾘｽﾄは、実は簡単に制御できます。\nDro"
                             "pDown ｲﾍﾞﾝﾄの中で、ｸﾗｽ名 ComboLBox のｳｨﾝﾄﾞｳを FindWindow "
                             "で探しましょう。見つかれば、あとは普通のｳｨﾝﾄﾞｳと同じように扱えます。")},
        {211,
         QStringLiteral(
             "ﾋﾟｸﾁｬﾎﾞｯｸｽのｽｸﾛｰﾙ\nﾋﾟｸﾁｬﾎﾞｯｸｽより大きな画像を見せたいときは、そのﾋﾟｸﾁｬﾎﾞｯｸｽをもうひとつのﾋﾟｸﾁｬﾎ"
             "ﾞｯｸｽの中に入れて、外側を入れ物にします。あとはｽｸﾛｰﾙﾊﾞｰの値に合わせて内側を動かすだけ。")},
        {212, QStringLiteral("MSｱﾌﾟﾘのｾｯﾄｱｯﾌﾟｱﾌﾟﾘのｶﾞｲﾀﾞﾝｽ\nMicrosoft のｾｯﾄｱｯﾌﾟのように、MDI "
                             "の背景に案内の絵を次々に出してみたいなら、次の絵を BitBlt "
                             "などで少しずつ描き込んでいけば、それらしく見えますよ。")},
        {213, QStringLiteral("ShellAboutって。\nShellAbout を呼ぶと、Windows "
                             "と同じ形のﾊﾞｰｼﾞｮﾝ情報ﾎﾞｯｸｽが一発で出せます。でも、どんなときに使うんでしょう？ "
                             "市販のｿﾌﾄで使ってもいいものか、ちょっと気になります。")},
        {214,
         QStringLiteral(
             "ﾘｽﾄﾎﾞｯｸｽ、全項目選択\n複数選択のﾘｽﾄﾎﾞｯｸｽで全部を選ぶ (または全部外す) なら、LB_SETSEL "
             "をｲﾝﾃﾞｯｸｽ -1 で送れば一度で済みます。項目ごとに選択状態を設定するより、ずっと速いですよ。")},
        {215, QStringLiteral("ﾄﾞﾗｯｸﾞ＆ﾄﾞﾛｯﾌﾟ\nｴｸｽﾌﾟﾛｰﾗからﾌｧｲﾙを落としてもらうには、まず WM_DROPFILES "
                             "を受け取るところから始まります。DragAcceptFiles と DragQueryFile "
                             "がｷｰﾜｰﾄﾞ。どうやるかは、宿題にしておきますね。")},
        {216, QStringLiteral("ﾃﾞﾌｫﾙﾄﾌﾟﾘﾝﾀの変更\n最前面ｳｨﾝﾄﾞｳの次によく聞かれるのがこれ。Win.ini の "
                             "[windows] ｾｸｼｮﾝの device= を書き換えて WM_WININICHANGE を送るか、名前が "
                             "Printer で終わる関数の仲間 (GetPrinter、SetPrinter など) を使います。")},
        {217, QStringLiteral("ﾒﾆｭｰ付きｳｨﾝﾄﾞｳのﾀｲﾄﾙﾊﾞｰ消去\nﾌｫｰﾑの設定でﾀｲﾄﾙﾊﾞｰを消すいつもの方法は、ﾒﾆｭｰがあ"
                             "るとうまくいきません。GetWindowLong と SetWindowLong "
                             "でｽﾀｲﾙを書き換えるか、CreateWindow で作るところから調べてみてください。")},
        {218, QStringLiteral("ﾃﾞｨｽｸの容量ﾁｪｯｸ\nｲﾝｽﾄｰﾗでもなければあまり出番はありませんが、GetDiskFreeSpace "
                             "でﾃﾞｨｽｸの全容量と空き容量の両方が分かります。ｸﾗｽﾀ数、ｸﾗｽﾀあたりのｾｸﾀ数、ｾｸﾀのﾊﾞ"
                             "ｲﾄ数を掛け合わせてください。")},
        {219, QStringLiteral("ﾀｲﾄﾙﾊﾞｰなしｳｨﾝﾄﾞｳのﾄﾞﾗｯｸﾞ移動\nﾀｲﾄﾙﾊﾞｰのないｳｨﾝﾄﾞｳを動かしたいなら、MouseDown "
                             "でｸﾗｲｱﾝﾄ領域がつかまれたときに ReleaseCapture してから、WM_NCLBUTTONDOWN を "
                             "HTCAPTION 付きで送ります。ﾀｲﾄﾙﾊﾞｰを押されたと思って動いてくれます。")},
        {220, QStringLiteral(
                  "ｼｽﾃﾑﾒﾆｭｰの制御\nｼｽﾃﾑﾒﾆｭｰの項目を消すと、その機能も使えなくなります。たとえば「移動」を消せ"
                  "ば、ｳｨﾝﾄﾞｳは動かせません。GetSystemMenu でﾒﾆｭｰを取り、DeleteMenu で消してみてください。")},
        {221, QStringLiteral(
                  "ﾏﾙﾁﾗｲﾝのﾃｷｽﾄﾎﾞｯｸｽの行数\n複数行のﾃｷｽﾄﾎﾞｯｸｽがいま何行あるかは、ﾃｷｽﾄﾎﾞｯｸｽに EM_GETLINECOUNT "
                  "を送れば返ってきます。折り返された行も数えてくれる、便利なﾃｸﾆｯｸです。")},
        {222, QStringLiteral("ｳｨﾝﾄﾞｳの最大／最小ｻｲｽﾞの設定\nｳｨﾝﾄﾞｳの大きさに上限と下限を付けたいなら、ｻﾌﾞｸﾗｽ"
                             "化して WM_GETMINMAXINFO を受け取り、MINMAXINFO 構造体の ptMinTrackSize と "
                             "ptMaxTrackSize に制限を書き込みます。")},
        {223, QStringLiteral("ｳｨﾝﾄﾞｳの透明化\n手軽なのは、GetWindowLong と SetWindowLong でｳｨﾝﾄﾞｳの情報 "
                             "(拡張ｽﾀｲﾙの WS_EX_TRANSPARENT) "
                             "を変える方法。本格的にやるなら、ｳｨﾝﾄﾞｳを描くたびに、その下にあるﾃﾞｽｸﾄｯﾌﾟの部分"
                             "を自分で描き込みます。")},
        {224, QStringLiteral(
                  "ﾄﾞﾗｲﾌﾞの種類\nGetDriveType を使うと、そのﾄﾞﾗｲﾌﾞがﾘﾑｰﾊﾞﾌﾞﾙか固定ﾃﾞｨｽｸか、CD-ROM "
                  "かﾈｯﾄﾜｰｸかが分かります。とはいえ、ﾄﾞﾗｲﾌﾞの種類に頼らないｱﾌﾟﾘのほうが出来は上ですね。")},
        {225, QStringLiteral("ﾃｷｽﾄﾎﾞｯｸｽのｶｯﾍﾟがらみ機能の実装\n自前で切り取り・ｺﾋﾟｰ・貼り付けを作るなら、選択"
                             "範囲のﾌﾟﾛﾊﾟﾃｨとｸﾘｯﾌﾟﾎﾞｰﾄﾞを組み合わせるより、WM_CUT、WM_COPY、WM_PASTE "
                             "をﾃｷｽﾄﾎﾞｯｸｽに送るほうがずっと簡単です。")},
        {226, QStringLiteral("ﾘｽﾄﾎﾞｯｸｽ、項目の高さ\nﾘｽﾄﾎﾞｯｸｽの項目の高さを変えたいときは、LB_SETITEMHEIGHT "
                             "で高さをﾋﾟｸｾﾙで送り、そのあとﾘｽﾄﾎﾞｯｸｽを描き直します。")},
        {227, QStringLiteral("ﾎﾞﾘｭｰﾑ情報の獲得\nめったに使いませんが、覚えておいて損はないのが "
                             "GetVolumeInformation。ﾎﾞﾘｭｰﾑﾗﾍﾞﾙやｼﾘｱﾙ番号、ﾌｧｲﾙｼｽﾃﾑの名前まで読めます。")},
        {228,
         QStringLiteral("ｴｸｽﾌﾟﾛｰﾗみたくなﾌｧｲﾙ操作\nSHFileOperation "
                        "を使うと、ｴｸｽﾌﾟﾛｰﾗと同じようにﾌｧｲﾙのｺﾋﾟｰ、名前の変更、移動、削除ができます。大きなﾌｧ"
                        "ｲﾙなら進行状況のﾀﾞｲｱﾛｸﾞも出るし、FOF_ALLOWUNDO を付ければごみ箱へ削除できます。")},
        {229, QStringLiteral("一時ﾌｧｲﾙ名の獲得\n一時ﾌｧｲﾙの名前は、GetTempPath で一時ﾌｫﾙﾀﾞを取って "
                             "GetTempFileName に渡せば作ってもらえます。\nたとえばﾃﾞｰﾀﾍﾞｰｽﾌｧｲﾙを最適化 "
                             "(圧縮) するとき、新しいﾃﾞｰﾀﾍﾞｰｽﾌｧｲﾙの名前に使えます。")},
        {230, QStringLiteral("ｴｸｽﾌﾟﾛｰﾗみたくなﾃﾞｨｽｸﾌｫｰﾏｯﾄ\nshell32.dll の SHFormatDrive "
                             "を呼ぶと、ｴｸｽﾌﾟﾛｰﾗと同じﾌﾛｯﾋﾟｰのﾌｫｰﾏｯﾄﾀﾞｲｱﾛｸﾞが出てきます。")},
        {231, QStringLiteral("ﾌｧｲﾙの最終ｱｸｾｽ日\nGetFileTime と SetFileTime "
                             "で、ﾌｧｲﾙの最終ｱｸｾｽ日時、作成日時、最終更新日時を読んだり書いたりできます。FILET"
                             "IME 形式なので、FileTimeToSystemTime などで変換してから使いましょう。")},
        {232, QStringLiteral("IMEの操作\nｺﾝﾄﾛｰﾙの IME ﾓｰﾄﾞのﾌﾟﾛﾊﾟﾃｨが思うように効かないときは、ImmGetContext "
                             "や ImmSetOpenStatus など、Imm で始まる関数で IME を直接操作してみましょう。")},
    };
    return strings;
}

} // namespace

QString LoadResString(int id) {
    const auto it = table().constFind(id);
    if (it == table().constEnd())
        throw AppError(326, QStringLiteral("識別子 '%1' のリソースが見つかりません。").arg(id));
    return *it;
}
