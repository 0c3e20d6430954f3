#!/bin/sh
# Draws the program's own pictures into program/files/images (ImageMagick):
#   zjm_left.png  the start page's fixed picture at its left (Image1)
#   zjm_bg.png    the start page's background, stretched over the rest (Image2)
#   dl_bg.png     the login window's background, stretched over the window
# The pictures are committed; run this again only to change them.
set -eu
out="$(dirname "$0")/../program/files/images"
mkdir -p "$out"

# Image1: a tall panel, deep blue fading to teal, with a shelf of stock boxes,
# a rising bar chart and a coin: goods, sales and money.
convert -size 220x600 gradient:'#1c3f7a'-'#2a8c9a' \
  -fill 'rgba(255,255,255,0.10)' -draw 'circle 40,80 140,80' -draw 'circle 200,520 290,520' \
  -fill 'rgba(255,255,255,0.85)' \
  -draw 'rectangle 30,330 190,336' \
  -fill '#f2b84b' -draw 'rectangle 40,280 90,328' -fill '#e09a2c' -draw 'rectangle 40,280 90,290' \
  -fill '#f2b84b' -draw 'rectangle 100,292 150,328' -fill '#e09a2c' -draw 'rectangle 100,292 150,302' \
  -fill '#f2b84b' -draw 'rectangle 70,236 120,278' -fill '#e09a2c' -draw 'rectangle 70,236 120,246' \
  -fill '#ffffff' -draw 'rectangle 40,470 60,500' -draw 'rectangle 70,450 90,500' \
  -draw 'rectangle 100,425 120,500' -draw 'rectangle 130,395 150,500' -draw 'rectangle 160,370 180,500' \
  -stroke '#ffd866' -strokewidth 4 -fill none -draw 'polyline 50,455 80,435 110,410 140,380 170,355' \
  -stroke none -fill '#ffd866' -draw 'circle 110,150 110,105' \
  -fill '#1c3f7a' -draw 'circle 110,150 110,120' \
  -fill '#ffd866' -draw 'rectangle 104,128 116,172' -draw 'rectangle 94,140 126,146' -draw 'rectangle 94,154 126,160' \
  -depth 8 "$out/zjm_left.png"

# Image2: a quiet background, pale blue to white, with soft rings.
convert -size 1200x700 gradient:'#e8f1fb'-'#ffffff' \
  -fill none -stroke 'rgba(40,110,180,0.08)' -strokewidth 40 \
  -draw 'circle 1050,620 1050,380' -draw 'circle 980,120 980,40' \
  -stroke 'rgba(40,140,150,0.06)' -strokewidth 24 -draw 'circle 200,650 200,520' \
  -depth 8 "$out/zjm_bg.png"

# Login background: pale green-blue with a band of light along the top.
convert -size 450x245 gradient:'#f4fbf6'-'#dfeaf7' \
  -fill 'rgba(255,255,255,0.55)' -draw 'rectangle 0,0 450,52' \
  -fill none -stroke 'rgba(30,120,90,0.10)' -strokewidth 18 -draw 'circle 420,230 420,150' \
  -stroke 'rgba(30,80,160,0.08)' -strokewidth 10 -draw 'circle 30,215 30,170' \
  -depth 8 "$out/dl_bg.png"
