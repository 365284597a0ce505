try{SetMemoryMax(48)
SetWorkingDir("/opt/transvia/Plugins/")
import("DPF.pat")
function MiltChannels(clip A)
{FL=GetChannel(A, 1)
FR=GetChannel(A, 2)
C=GetChannel(A, 3)
LFE = GetChannel(A, 4)
SL = GetChannel(A, 5)
SR = GetChannel(A, 6)
l_sl = MixAudio(FL, SL, 0.2929, 0.2929)
c_lfe = MixAudio(LFE, C, 0.2071, 0.2071)
r_sr = MixAudio(FR, SR, 0.2929, 0.2929)
l = MixAudio(l_sl, c_lfe, 1.0, 1.0)
r = MixAudio(r_sr, c_lfe, 1.0, 1.0)
return mergechannels(L,R).Amplify(2)}
files = "/media/clip.mp4"
ffindexfile = "/tmp/tv/clip.mp4.ffindex"
LoadPlugin("/opt/transvia/Plugins/ffms2.dll")
FFIndex(files,cachefile =ffindexfile)
A = FFAudioSource(files,cachefile =ffindexfile,track=1)
A=MiltChannels(A)
V = FFVideoSource(files,cachefile =ffindexfile)
clip=AudioDub(V, A)
clip = (IsYV12(clip)&&(((Width(clip)%4)!=0)||((Height(clip)%4)!=0)))?clip.crop(0,0,Width(clip)-(Width(clip)%4),Height(clip)):clip
clip =(IsYV12(clip)&&(((Width(clip)%4)!=0)||((Height(clip)%4)!=0)))?clip.crop(0,0,Width(clip)-(Width(clip)%4),Height(clip)):clip
return clip
}Catch(err_msg){Blackness.Subtitle("ビデオファイルのファイル情報が間違っています！メールにてご連絡ください。",text_color=$FF0000,size=23, x=5, y=280).FlipVertical()}
