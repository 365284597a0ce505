try{SetMemoryMax(48)
DAR = 1.778
OutPutFPS = 29.970
OutPutWidth = 1280
OutPutHeight = 720
OutPutASR = 44100
SetWorkingDir("/opt/transvia/Plugins/")
import("DPF.pat")
LoadPlugin("/opt/transvia/Plugins/ffms2.dll")
LoadPlugin("/opt/transvia/Plugins/VSFilter.dll")
clip1=DirectShowSource("/media/a.mp4",fps=25.000,convertfps=true,timeout = 30000).AddBorders(0,88,0,88).DisplayRatio(1.778)
clip1=(Height(clip1)>0&&Width(clip1)>0)? clip1.lanczosresize(OutPutWidth,OutPutHeight).ResampleAudio(OutPutASR):Eval("""
FFIndex("/media/a.mp4",cachefile ="/tmp/tv/a.mp4.ffindex")
A = FFAudioSource("/media/a.mp4",cachefile ="/tmp/tv/a.mp4.ffindex",track=-1).ResampleAudio(OutPutASR)
V = FFVideoSource("/media/a.mp4",cachefile ="/tmp/tv/a.mp4.ffindex").lanczosresize(OutPutWidth,OutPutHeight)
clip1=AudioDub(V, A)
return (IsYV12(clip1)&&(((Width(clip1)%4)!=0)||((Height(clip1)%4)!=0)))?clip1.crop(0,0,Width(clip1)-(Width(clip1)%4),Height(clip1)):clip1
""")
clip1 = (IsYV12(clip1)&&(((Width(clip1)%4)!=0)||((Height(clip1)%4)!=0)))?clip1.crop(0,0,Width(clip1)-(Width(clip1)%4),Height(clip1)):clip1.ConvertToYV12()
clip=clip1.changefps(OutPutFPS).DisplayRatio(DAR)
clip2=DirectShowSource("/media/b.mp4",fps=23.976,convertfps=true,timeout = 30000)
clip2=(Height(clip2)>0&&Width(clip2)>0)? clip2.lanczosresize(OutPutWidth,OutPutHeight).ResampleAudio(OutPutASR):Eval("""
FFIndex("/media/b.mp4",cachefile ="/tmp/tv/b.mp4.ffindex")
A = FFAudioSource("/media/b.mp4",cachefile ="/tmp/tv/b.mp4.ffindex",track=-1).ResampleAudio(OutPutASR)
V = FFVideoSource("/media/b.mp4",cachefile ="/tmp/tv/b.mp4.ffindex").lanczosresize(OutPutWidth,OutPutHeight)
clip2=AudioDub(V, A)
return (IsYV12(clip2)&&(((Width(clip2)%4)!=0)||((Height(clip2)%4)!=0)))?clip2.crop(0,0,Width(clip2)-(Width(clip2)%4),Height(clip2)):clip2
""")
clip2=TextSub(clip2,"/tmp/tv/1.srt")
clip2 = (IsYV12(clip2)&&(((Width(clip2)%4)!=0)||((Height(clip2)%4)!=0)))?clip2.crop(0,0,Width(clip2)-(Width(clip2)%4),Height(clip2)):clip2.ConvertToYV12()
clip=clip+clip2.changefps(OutPutFPS).DisplayRatio(DAR)
function MiltChannels3(clip A)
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
FFIndex("/media/c.mkv",cachefile ="/tmp/tv/c.mkv.ffindex")
A = FFAudioSource("/media/c.mkv",cachefile ="/tmp/tv/c.mkv.ffindex",track=0).ResampleAudio(OutPutASR)
A=MiltChannels3(A)
V = FFVideoSource("/media/c.mkv",cachefile ="/tmp/tv/c.mkv.ffindex").lanczosresize(OutPutWidth,OutPutHeight)
clip3=AudioDub(V, A)
clip3 = (IsYV12(clip3)&&(((Width(clip3)%4)!=0)||((Height(clip3)%4)!=0)))?clip3.crop(0,0,Width(clip3)-(Width(clip3)%4),Height(clip3)):clip3
clip3=Trim(clip3,25,50)
clip3 = (IsYV12(clip3)&&(((Width(clip3)%4)!=0)||((Height(clip3)%4)!=0)))?clip3.crop(0,0,Width(clip3)-(Width(clip3)%4),Height(clip3)):clip3.ConvertToYV12()
clip=clip+clip3.changefps(OutPutFPS).DisplayRatio(DAR)
clip =(IsYV12(clip)&&(((Width(clip)%4)!=0)||((Height(clip)%4)!=0)))?clip.crop(0,0,Width(clip)-(Width(clip)%4),Height(clip)):clip
return clip
}Catch(err_msg){Blackness.Subtitle("ビデオファイルのファイル情報が間違っています！メールにてご連絡ください。",text_color=$FF0000,size=23, x=5, y=280).FlipVertical()}
