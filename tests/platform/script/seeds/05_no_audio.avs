try{SetMemoryMax(48)
SetWorkingDir("/opt/transvia/Plugins/")
import("DPF.pat")
files = "/media/clip.mp4"
ffindexfile = "/tmp/tv/clip.mp4.ffindex"
LoadPlugin("/opt/transvia/Plugins/ffms2.dll")
FFIndex(files,cachefile =ffindexfile)
V = FFVideoSource(files,cachefile =ffindexfile)
clip=V
clip = (IsYV12(clip)&&(((Width(clip)%4)!=0)||((Height(clip)%4)!=0)))?clip.crop(0,0,Width(clip)-(Width(clip)%4),Height(clip)):clip
clip =(IsYV12(clip)&&(((Width(clip)%4)!=0)||((Height(clip)%4)!=0)))?clip.crop(0,0,Width(clip)-(Width(clip)%4),Height(clip)):clip
return clip
}Catch(err_msg){Blackness.Subtitle("ビデオファイルのファイル情報が間違っています！メールにてご連絡ください。",text_color=$FF0000,size=23, x=5, y=280).FlipVertical()}
