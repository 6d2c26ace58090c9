ERROR "Disk 100% full"
