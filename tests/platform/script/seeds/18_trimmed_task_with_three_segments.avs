try{SetMemoryMax(48)
SetWorkingDir("/opt/transvia/Plugins/")
import("DPF.pat")
LoadPlugin("/opt/transvia/Plugins/ffms2.dll")
function MiltChannels1(clip A)
{l = A.getleftchannel
r = A.getrightchannel
return mergechannels(L,R).Amplify(2)}
clip1=DirectShowSource("/media/clip.mp4",fps=25.000,convertfps=true,timeout = 30000)
clip1=(AudioChannels(clip1)<>1)? clip1:Eval("""
A=DirectShowSource("/media/clip.mp4",fps=25.000,convertfps=true,Video=false,timeout = 30000)
A=MiltChannels1(A)
return AudioDub(clip1, A)
""")
clip1=(Height(clip1)>0&&Width(clip1)>0)? clip1:Eval("""
FFIndex("/media/clip.mp4",cachefile ="/tmp/tv/clip.mp4.ffindex")
A = FFAudioSource("/media/clip.mp4",cachefile ="/tmp/tv/clip.mp4.ffindex",track=-1)
A=MiltChannels1(A)
V = FFVideoSource("/media/clip.mp4",cachefile ="/tmp/tv/clip.mp4.ffindex")
clip1=AudioDub(V, A)
return (IsYV12(clip1)&&(((Width(clip1)%4)!=0)||((Height(clip1)%4)!=0)))?clip1.crop(0,0,Width(clip1)-(Width(clip1)%4),Height(clip1)):clip1
""")
clip2=Trim(clip1,0,100)
clip3=clip2 + Trim(clip1,250,350)
clip4=clip3 + Trim(clip1,500,600)
clip4 = (IsYV12(clip4)&&(((Width(clip4)%4)!=0)||((Height(clip4)%4)!=0)))?clip4.crop(0,0,Width(clip4)-(Width(clip4)%4),Height(clip4)):clip4
return clip4
}Catch(err_msg){Blackness.Subtitle("ビデオファイルのファイル情報が間違っています！メールにてご連絡ください。",text_color=$FF0000,size=23, x=5, y=280).FlipVertical()}
