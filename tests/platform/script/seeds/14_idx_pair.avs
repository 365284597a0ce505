try{SetMemoryMax(48)
SetWorkingDir("/opt/transvia/Plugins/")
import("DPF.pat")
LoadPlugin("/opt/transvia/Plugins/VSFilter.dll")
files = "/media/clip.mp4"
ffindexfile = "/tmp/tv/clip.mp4.ffindex"
clip=DirectShowSource(files,fps=25.000,convertfps=true,timeout = 30000)
clip=(Height(clip)>0&&Width(clip)>0)? clip:Eval("""
LoadPlugin("/opt/transvia/Plugins/ffms2.dll")
FFIndex(files,cachefile =ffindexfile)
A = FFAudioSource(files,cachefile =ffindexfile,track=-1)
V = FFVideoSource(files,cachefile =ffindexfile)
clip=AudioDub(V, A)
return (IsYV12(clip)&&(((Width(clip)%4)!=0)||((Height(clip)%4)!=0)))?clip.crop(0,0,Width(clip)-(Width(clip)%4),Height(clip)):clip
""")
clip=VobSub(clip,"/media/clip")
clip =(IsYV12(clip)&&(((Width(clip)%4)!=0)||((Height(clip)%4)!=0)))?clip.crop(0,0,Width(clip)-(Width(clip)%4),Height(clip)):clip
return clip
}Catch(err_msg){Blackness.Subtitle("ビデオファイルのファイル情報が間違っています！メールにてご連絡ください。",text_color=$FF0000,size=23, x=5, y=280).FlipVertical()}
